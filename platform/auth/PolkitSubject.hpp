#pragma once

#include <QDBusArgument>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <optional>

namespace platform::auth {

// The polkit subject "unix-process" (D-Bus type (sa{sv})): a process named by its pid and start time
// (so that a reused pid names another process) and its user.
struct PolkitSubject {
    QString kind;
    QVariantMap details;

    static PolkitSubject unixProcess(std::uint32_t pid, std::uint64_t startTime, std::int32_t uid);
    // This process; none when /proc cannot tell its start time.
    static std::optional<PolkitSubject> thisProcess();

    // The start time (field 22, clock ticks since boot) out of the text of /proc/<pid>/stat; none
    // when the text is not of that form. The command name may hold spaces and parentheses.
    static std::optional<std::uint64_t> startTimeFromStat(const QByteArray& stat);

    // Registers the D-Bus type; idempotent.
    static void registerType();
};

QDBusArgument& operator<<(QDBusArgument& argument, const PolkitSubject& subject);
const QDBusArgument& operator>>(const QDBusArgument& argument, PolkitSubject& subject);

} // namespace platform::auth

Q_DECLARE_METATYPE(platform::auth::PolkitSubject)
