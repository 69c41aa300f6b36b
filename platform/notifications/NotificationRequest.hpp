#pragma once

#include <QString>
#include <chrono>

namespace platform::notifications {

struct NotificationContent {
    QString title;
    QString body;
    bool defaultSound = true;
};

// Delivery after a delay, measured from when the request is added.
struct TimeIntervalTrigger {
    std::chrono::milliseconds interval{1000};
    bool repeats = false;
};

// A local notification; a later request with the same identifier replaces an earlier one,
// whether that is still pending or already shown.
struct NotificationRequest {
    QString identifier;
    NotificationContent content;
    TimeIntervalTrigger trigger;
};

} // namespace platform::notifications
