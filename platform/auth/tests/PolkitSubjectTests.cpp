/*
 * Tests PolkitSubject: reading a process start time out of a /proc stat line, and describing the
 * running process as a unix-process subject.
 */
#include "platform/auth/PolkitSubject.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

using platform::auth::PolkitSubject;

struct StatCase {
    const char* name;
    const char* stat;
    std::optional<std::uint64_t> startTime;
};

TEST(PolkitSubject, ReadsTheStartTimeOutOfTheStatLine) {
    // The expected start time is the 22nd field of the stat format, with the parenthesised name
    // counted as one field even when it holds spaces, parentheses or digits. Fewer fields, a
    // non-number, a negative number, a missing name or an empty line give no value.
    const StatCase cases[] = {
        {"plain",
         "4242 (taloven) S 1 4242 4242 0 -1 4194560 900 0 0 0 12 3 0 0 20 0 9 0 777123 900000 "
         "3000 18446744073709551615 1 1 0 0 0 0 0 4096 17663 0 0 0 17 2 0 0 0 0 0\n",
         777123},
        {"spaces and parentheses in the name", "7 (a (b) c) R 1 7 7 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 99 1 1",
         99},
        {"name that looks like fields", "8 (1 2 3 4) S 1 8 8 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 55 1", 55},
        {"too few fields", "9 (x) S 1 9 9 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0", std::nullopt},
        {"not a number", "9 (x) S 1 9 9 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 soon 1", std::nullopt},
        {"negative", "9 (x) S 1 9 9 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 -5 1", std::nullopt},
        {"no name", "9 x S 1 9 9 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 5 1", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PolkitSubject::startTimeFromStat(QByteArray(c.stat)), c.startTime);
    }
}

TEST(PolkitSubject, ThisProcessIsNamedByPidStartTimeAndUser) {
    const auto subject = PolkitSubject::thisProcess();
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->kind, QStringLiteral("unix-process"));
    // The variant types are checked, not only the values, because a{sv} sends each value with its
    // own D-Bus type.
    EXPECT_EQ(subject->details.value("pid").metaType(), QMetaType::fromType<quint32>());
    EXPECT_EQ(subject->details.value("start-time").metaType(), QMetaType::fromType<quint64>());
    EXPECT_EQ(subject->details.value("uid").metaType(), QMetaType::fromType<qint32>());
    EXPECT_EQ(subject->details.value("pid").toUInt(), static_cast<uint>(::getpid()));
    EXPECT_EQ(subject->details.value("uid").toInt(), static_cast<int>(::getuid()));
}

} // namespace
