#pragma once

#include "platform/notifications/UserNotificationCenter.hpp"

#include <functional>
#include <vector>

namespace platform::notifications {

// The double: records what the app asks of the notification centre; the test answers the
// permission request when it wants to.
class RecordingNotificationCenter final : public UserNotificationCenter {
public:
    void setDelegate(std::weak_ptr<NotificationCenterDelegate> delegate) override;
    void requestAuthorization(unsigned options, AuthorizationCompletion completion) override;
    void add(const NotificationRequest& request) override;

    int delegateInstalls() const noexcept { return m_delegateInstalls; }
    std::shared_ptr<NotificationCenterDelegate> delegate() const { return m_delegate.lock(); }
    const std::vector<unsigned>& authorizationRequests() const noexcept { return m_authorizationRequests; }
    const std::vector<NotificationRequest>& added() const noexcept { return m_added; }
    // Calls every waiting completion with this answer.
    void answerAuthorization(bool granted, std::exception_ptr error = nullptr);
    void setObserver(std::function<void(const char* event)> observer) { m_observer = std::move(observer); }

private:
    std::weak_ptr<NotificationCenterDelegate> m_delegate;
    int m_delegateInstalls = 0;
    std::vector<unsigned> m_authorizationRequests;
    std::vector<AuthorizationCompletion> m_waiting;
    std::vector<NotificationRequest> m_added;
    std::function<void(const char*)> m_observer;
};

} // namespace platform::notifications
