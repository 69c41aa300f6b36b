#pragma once

#include "app/UserNotificationCenterDelegate.hpp"
#include "platform/logging/ErrorReporter.hpp"
#include "platform/notifications/UserNotificationCenter.hpp"

#include <QString>
#include <memory>

// The app's local notifications. Making one installs the delegate and asks for permission to show
// badges, sounds and alerts; the app makes one at start-up and hands copies to whoever posts.
// A copy shares the delegate. Main thread only; the centre and the reporter outlive every copy.
class TalovenNotificationCenter {
public:
    static constexpr const char* title = "Programme Updater";
    // badge 1 + sound 2 + alert 4
    static constexpr unsigned authorizationOptions = 7;

    TalovenNotificationCenter(platform::notifications::UserNotificationCenter& center,
                              const platform::logging::ErrorReporter& reporter);

    // Shows the text about a second from now; a later notification with the same identifier
    // replaces it. Failures to deliver are silent, and permission is not checked.
    void schedule(const QString& body, const QString& identifier) const;

    const std::shared_ptr<UserNotificationCenterDelegate>& notificationDelegate() const noexcept {
        return m_delegate;
    }

private:
    platform::notifications::UserNotificationCenter* m_center;
    std::shared_ptr<UserNotificationCenterDelegate> m_delegate;
};
