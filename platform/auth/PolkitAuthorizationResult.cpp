/*
 * Registers polkit's CheckAuthorization result with QtDBus and streams it as one structure: two
 * booleans, then the string map, in the field order of (bba{ss}).
 */
#include "platform/auth/PolkitAuthorizationResult.hpp"

#include <QDBusMetaType>

namespace platform::auth {

void PolkitAuthorizationResult::registerType() {
    qDBusRegisterMetaType<Details>();
    qDBusRegisterMetaType<PolkitAuthorizationResult>();
}

QDBusArgument& operator<<(QDBusArgument& argument, const PolkitAuthorizationResult& result) {
    argument.beginStructure();
    argument << result.isAuthorized << result.isChallenge << result.details;
    argument.endStructure();
    return argument;
}

// Reading must follow the same order as writing.
const QDBusArgument& operator>>(const QDBusArgument& argument, PolkitAuthorizationResult& result) {
    argument.beginStructure();
    argument >> result.isAuthorized >> result.isChallenge >> result.details;
    argument.endStructure();
    return argument;
}

} // namespace platform::auth
