/*
 * Builds polkit's unix-process subject for this process from its pid, its user and its start time,
 * which is parsed out of /proc/self/stat. The subject is marshalled for D-Bus as a kind string
 * plus a map of variants.
 */
#include "platform/auth/PolkitSubject.hpp"

#include <QDBusMetaType>
#include <QFile>
#include <QList>
#include <unistd.h>

namespace platform::auth {

PolkitSubject PolkitSubject::unixProcess(std::uint32_t pid, std::uint64_t startTime, std::int32_t uid) {
    // Each detail is wrapped at a fixed D-Bus integer width (u, t, i), so the variant does not go
    // out as another integer type.
    return PolkitSubject{
        QStringLiteral("unix-process"),
        {{QStringLiteral("pid"), QVariant::fromValue(static_cast<quint32>(pid))},
         {QStringLiteral("start-time"), QVariant::fromValue(static_cast<quint64>(startTime))},
         {QStringLiteral("uid"), QVariant::fromValue(static_cast<qint32>(uid))}}};
}

std::optional<PolkitSubject> PolkitSubject::thisProcess() {
    QFile file(QStringLiteral("/proc/self/stat"));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const auto startTime = startTimeFromStat(file.readAll());
    if (!startTime) {
        return std::nullopt;
    }
    return unixProcess(static_cast<std::uint32_t>(::getpid()), *startTime,
                       static_cast<std::int32_t>(::getuid()));
}

std::optional<std::uint64_t> PolkitSubject::startTimeFromStat(const QByteArray& stat) {
    // "pid (comm) state ppid ...": the command name ends at the last ')'.
    const auto end = stat.lastIndexOf(')');
    if (end < 0) {
        return std::nullopt;
    }
    // Splitting only after the last ')' means spaces or parentheses in the command name cannot
    // shift the fields. For "12 (a) b) S 1 ...", the fields start at "S".
    const QList<QByteArray> fields = stat.mid(end + 1).simplified().split(' ');
    // The fields after the name start with field 3 (state); the start time is field 22.
    constexpr qsizetype startTimeIndex = 22 - 3;
    // A truncated or foreign text has too few fields and gives none, instead of being read past
    // its end.
    if (fields.size() <= startTimeIndex) {
        return std::nullopt;
    }
    bool ok = false;
    const auto value = fields.at(startTimeIndex).toULongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

void PolkitSubject::registerType() {
    qDBusRegisterMetaType<PolkitSubject>();
}

QDBusArgument& operator<<(QDBusArgument& argument, const PolkitSubject& subject) {
    argument.beginStructure();
    argument << subject.kind << subject.details;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PolkitSubject& subject) {
    argument.beginStructure();
    argument >> subject.kind >> subject.details;
    argument.endStructure();
    return argument;
}

} // namespace platform::auth
