/*
 * Wraps the platform notification centre, which it points to without owning. The constructor
 * installs the shared foreground delegate and asks once for permission, acting only on an error
 * from that request. schedule() then posts one-off requests under the fixed title.
 */
#include "app/TalovenNotificationCenter.hpp"

using platform::notifications::NotificationContent;
using platform::notifications::NotificationRequest;
using platform::notifications::TimeIntervalTrigger;
using platform::notifications::UserNotificationCenter;

TalovenNotificationCenter::TalovenNotificationCenter(UserNotificationCenter& center,
                                                     const platform::logging::ErrorReporter& reporter)
    : m_center(&center)
    , m_delegate(std::make_shared<UserNotificationCenterDelegate>()) {
    center.setDelegate(m_delegate);
    // The reporter is captured by address, so it must still exist when the centre calls back. The
    // granted flag is ignored.
    center.requestAuthorization(authorizationOptions, [reporter = &reporter](bool, std::exception_ptr error) {
        // Granted or not, nothing changes: a refused notification is simply not shown.
        if (error) {
            reporter->report(error, "sending user notification: ", "init()", "TalovenNotificationCenter",
                             __LINE__);
        }
    });
}

void TalovenNotificationCenter::schedule(const QString& body, const QString& identifier) const {
    // The trigger fires once, 1000 ms after the request is added, and does not repeat.
    m_center->add(NotificationRequest{identifier, NotificationContent{QString::fromLatin1(title), body, true},
                                      TimeIntervalTrigger{std::chrono::milliseconds(1000), false}});
}
