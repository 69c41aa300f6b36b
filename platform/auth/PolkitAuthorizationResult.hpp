#pragma once

#include <QDBusArgument>
#include <QMap>
#include <QMetaType>
#include <QString>

namespace platform::auth {

// polkit's answer to CheckAuthorization (D-Bus type (bba{ss})).
struct PolkitAuthorizationResult {
    using Details = QMap<QString, QString>;

    // The detail polkit sets when the user dismissed the authentication dialog.
    static constexpr const char* dismissedDetail = "polkit.dismissed";

    bool isAuthorized = false;
    // Authorized only after a challenge (a prompt) the request did not allow or no agent could show.
    bool isChallenge = false;
    Details details;

    // Registers the D-Bus type; idempotent.
    static void registerType();
};

QDBusArgument& operator<<(QDBusArgument& argument, const PolkitAuthorizationResult& result);
const QDBusArgument& operator>>(const QDBusArgument& argument, PolkitAuthorizationResult& result);

} // namespace platform::auth

Q_DECLARE_METATYPE(platform::auth::PolkitAuthorizationResult)
