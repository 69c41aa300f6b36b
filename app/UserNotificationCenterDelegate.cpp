/*
 * Every request shown in the foreground gets the same presentation, whatever it contains.
 */
#include "app/UserNotificationCenterDelegate.hpp"

unsigned UserNotificationCenterDelegate::willPresent(const platform::notifications::NotificationRequest&) {
    return foregroundPresentation;
}
