#pragma once

#include "platform/notifications/NotificationCenterDelegate.hpp"

// Shows the app's notifications while it is in the foreground too: badge, sound and banner.
class UserNotificationCenterDelegate final : public platform::notifications::NotificationCenterDelegate {
public:
    // badge 1 + sound 2 + banner 16
    static constexpr unsigned foregroundPresentation = 19;

    unsigned willPresent(const platform::notifications::NotificationRequest& request) override;
};
