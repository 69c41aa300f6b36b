#pragma once

#include "platform/notifications/NotificationRequest.hpp"

namespace platform::notifications {

// Decides how a notification shows while the app is in the foreground. May be called on any
// thread; implementations keep no state.
class NotificationCenterDelegate {
public:
    virtual ~NotificationCenterDelegate() = default;
    // A set of PresentationOption bits.
    virtual unsigned willPresent(const NotificationRequest& request) = 0;
};

} // namespace platform::notifications
