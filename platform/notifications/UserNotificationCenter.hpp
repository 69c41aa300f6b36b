#pragma once

#include "platform/notifications/NotificationCenterDelegate.hpp"
#include "platform/notifications/NotificationRequest.hpp"

#include <exception>
#include <functional>
#include <memory>

namespace platform::notifications {

// The desktop's notification centre.
class UserNotificationCenter {
public:
    using AuthorizationCompletion = std::function<void(bool granted, std::exception_ptr error)>;

    virtual ~UserNotificationCenter() = default;

    // The centre does not keep its delegate alive.
    virtual void setDelegate(std::weak_ptr<NotificationCenterDelegate> delegate) = 0;
    // Asks for permission (AuthorizationOption bits); the answer comes later, on the main thread.
    virtual void requestAuthorization(unsigned options, AuthorizationCompletion completion) = 0;
    // Schedules the request by its trigger. A failure to deliver is not reported.
    virtual void add(const NotificationRequest& request) = 0;
};

} // namespace platform::notifications
