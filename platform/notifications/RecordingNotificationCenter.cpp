/*
 * Test centre that records delegate installs, permission requests and added notifications, and
 * reports the first two to an optional observer. Completions wait until the test answers them.
 */
#include "platform/notifications/RecordingNotificationCenter.hpp"

namespace platform::notifications {

void RecordingNotificationCenter::setDelegate(std::weak_ptr<NotificationCenterDelegate> delegate) {
    m_delegate = std::move(delegate);
    ++m_delegateInstalls;
    if (m_observer) {
        m_observer("notification delegate installed");
    }
}

void RecordingNotificationCenter::requestAuthorization(unsigned options, AuthorizationCompletion completion) {
    m_authorizationRequests.push_back(options);
    m_waiting.push_back(std::move(completion));
    if (m_observer) {
        m_observer("notification permission requested");
    }
}

void RecordingNotificationCenter::add(const NotificationRequest& request) {
    m_added.push_back(request);
}

void RecordingNotificationCenter::answerAuthorization(bool granted, std::exception_ptr error) {
    // The waiting list is swapped out first, so a completion that asks again waits for the next
    // answer.
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& completion : waiting) {
        completion(granted, error);
    }
}

} // namespace platform::notifications
