#include "app/Utilities/Dates.hpp"

#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace {

using Dates::Component;

// Central European time as a POSIX rule, so the test needs no time-zone database.
constexpr const char* centralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
// A zone whose clocks jump at noon: 12:00 → 13:00 on the last Sunday of March, and 13:00 → 12:00
// on the last Sunday of October (so 12:00 to 12:59 happen twice).
constexpr const char* noonJumps = "AAA-1BBB,M3.5.0/12,M10.5.0/13";
// A zone that skips midnight: 00:00 → 01:00 on the first Sunday of November.
constexpr const char* midnightSkipped = "CCC3DDD,M11.1.0/0,M2.3.0/0";
// A zone that repeats midnight: 01:00 → 00:00 on the first Sunday of November (as Havana in 2024).
constexpr const char* midnightRepeated = "CST5CDT,M3.2.0/0,M11.1.0/1";

class DatesTest : public ::testing::Test {
protected:
    void SetUp() override { useZone(centralEurope); }
    void TearDown() override {
        qunsetenv("TZ");
        tzset();
    }
    static void useZone(const char* zone) {
        qputenv("TZ", zone);
        tzset();
    }
    static QDateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
    }
    static QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
    }
};

TEST_F(DatesTest, StartOfDayOfTheLastSecondIsTheSameDay) {
    EXPECT_EQ(Dates::startOfDay(local(2024, 5, 14, 23, 59, 59)), local(2024, 5, 14));
    EXPECT_EQ(Dates::startOfDay(local(2024, 5, 14)), local(2024, 5, 14));
}

TEST_F(DatesTest, StartOfDayUsesTheLocalDayOfAnInstant) {
    // 23:30 UTC on 14 May is already 15 May in central Europe.
    EXPECT_EQ(Dates::startOfDay(utc(2024, 5, 14, 23, 30)), local(2024, 5, 15));
}

struct MonthEnd {
    QDate lastDay;
    QDate firstOfNext;
};

class DatesMonthEndTest : public DatesTest, public ::testing::WithParamInterface<MonthEnd> {};

TEST_P(DatesMonthEndTest, StartOfTheDayAfterIsTheFirstOfTheNextMonth) {
    const auto [lastDay, firstOfNext] = GetParam();
    for (const int hour : {0, 10, 23}) {
        const QDateTime date(lastDay, QTime(hour, 45), Qt::LocalTime);
        EXPECT_EQ(Dates::startOfDay(Dates::dayAfter(date)),
                  QDateTime(firstOfNext, QTime(0, 0), Qt::LocalTime))
            << date.toString(Qt::ISODate).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Months, DatesMonthEndTest,
    ::testing::Values(MonthEnd{QDate(2024, 1, 31), QDate(2024, 2, 1)},
                      MonthEnd{QDate(2024, 2, 29), QDate(2024, 3, 1)},
                      MonthEnd{QDate(2023, 2, 28), QDate(2023, 3, 1)},
                      MonthEnd{QDate(2024, 3, 31), QDate(2024, 4, 1)}, // clocks went forward
                      MonthEnd{QDate(2024, 4, 30), QDate(2024, 5, 1)},
                      MonthEnd{QDate(2024, 12, 31), QDate(2025, 1, 1)}),
    [](const auto& info) {
        return info.param.lastDay.toString(QStringLiteral("'Last'MMMyyyy")).toStdString();
    });

TEST_F(DatesTest, DayAfterIsNoonOfTheNextCalendarDayAcrossClockChanges) {
    struct Case {
        QDateTime from;
        QDateTime expected;
    } cases[] = {
        {local(2024, 3, 31, 0, 30), local(2024, 4, 1, 12)},    // the day the clocks go forward
        {local(2024, 3, 30, 0, 30), local(2024, 3, 31, 12)},   // into that day
        {local(2024, 10, 27, 0, 30), local(2024, 10, 28, 12)}, // the day the clocks go back
        {local(2024, 10, 26, 0, 30), local(2024, 10, 27, 12)},
        {local(2024, 10, 27, 2, 30), local(2024, 10, 28, 12)}, // an hour that happens twice
    };
    for (const auto& [from, expected] : cases) {
        EXPECT_EQ(Dates::dayAfter(from), expected) << from.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(Dates::dayAfter(from).time(), QTime(12, 0));
    }
}

TEST_F(DatesTest, StartOfDayOnClockChangeDaysAndTheirLengths) {
    const auto spring = Dates::startOfDay(local(2024, 3, 31, 18));
    const auto springNext = Dates::startOfDay(Dates::dayAfter(spring));
    EXPECT_EQ(spring, local(2024, 3, 31));
    EXPECT_EQ(spring.secsTo(springNext), 23 * 3600);
    const auto autumn = Dates::startOfDay(local(2024, 10, 27, 18));
    EXPECT_EQ(autumn.secsTo(Dates::startOfDay(Dates::dayAfter(autumn))), 25 * 3600);
}

TEST_F(DatesTest, AddingDaysKeepsTheLocalClockTime) {
    const auto before = local(2024, 3, 30, 23, 30);
    const auto after = Dates::adding(before, Component::day, 1);
    EXPECT_EQ(after, local(2024, 3, 31, 23, 30));
    EXPECT_EQ(before.secsTo(after), 23 * 3600);
    EXPECT_EQ(Dates::adding(local(2024, 10, 28, 1), Component::day, -1), local(2024, 10, 27, 1));
}

TEST_F(DatesTest, AddingMinusTwoDaysFromTheFirstOfMarch) {
    EXPECT_EQ(Dates::adding(local(2023, 3, 1, 1), Component::day, -2), local(2023, 2, 27, 1)); // common year
    EXPECT_EQ(Dates::adding(local(2024, 3, 1, 1), Component::day, -2), local(2024, 2, 28, 1)); // leap year
}

TEST_F(DatesTest, AddingOtherComponents) {
    const auto date = local(2024, 1, 31, 10, 20, 30);
    EXPECT_EQ(Dates::adding(date, Component::month, 1), local(2024, 2, 29, 10, 20, 30));
    EXPECT_EQ(Dates::adding(local(2024, 2, 29, 8), Component::year, 1), local(2025, 2, 28, 8));
    EXPECT_EQ(Dates::adding(date, Component::weekOfYear, 1), local(2024, 2, 7, 10, 20, 30));
    EXPECT_EQ(Dates::adding(date, Component::minute, -15), local(2024, 1, 31, 10, 5, 30));
    EXPECT_EQ(Dates::adding(date, Component::hour, 14), local(2024, 2, 1, 0, 20, 30));
    EXPECT_EQ(Dates::adding(date, Component::second, 30), local(2024, 1, 31, 10, 21, 0));
    // Minutes are elapsed time: the guide's quarter hours skip the missing hour.
    EXPECT_EQ(Dates::adding(Dates::startOfDay(local(2024, 3, 31, 9)), Component::minute, 15 * 12),
              local(2024, 3, 31, 4));
}

TEST_F(DatesTest, InvalidDateComesBackUnchanged) {
    EXPECT_FALSE(Dates::adding(QDateTime(), Component::day, 1).isValid());
    EXPECT_FALSE(Dates::startOfDay(QDateTime()).isValid());
}

TEST_F(DatesTest, NoonWhenTheClocksJumpAtNoon) {
    useZone(noonJumps);
    // 12:00:00 does not exist: the next existing time is 13:00 summer time (11:00 UTC).
    EXPECT_EQ(Dates::noon(local(2024, 3, 31, 8)).toUTC(), utc(2024, 3, 31, 11));
    // 12:00:00 happens twice: the first is summer time (10:00 UTC).
    EXPECT_EQ(Dates::noon(local(2024, 10, 27, 8)).toUTC(), utc(2024, 10, 27, 10));
    // An ordinary day.
    EXPECT_EQ(Dates::noon(local(2024, 5, 1, 23)).toUTC(), utc(2024, 5, 1, 10));
    EXPECT_EQ(Dates::dayAfter(local(2024, 3, 30, 8)).toUTC(), utc(2024, 3, 31, 11));
}

TEST_F(DatesTest, StartOfDayWhenMidnightIsSkipped) {
    useZone(midnightSkipped);
    const auto start = Dates::startOfDay(local(2024, 11, 3, 10));
    EXPECT_EQ(start.date(), QDate(2024, 11, 3));
    EXPECT_EQ(start.time(), QTime(1, 0));
}

TEST_F(DatesTest, StartOfDayWhenMidnightComesTwice) {
    useZone(midnightRepeated);
    // Both passes of the repeated hour, and the rest of the day, start at the first midnight.
    for (const auto& instant : {utc(2024, 11, 3, 4, 30), utc(2024, 11, 3, 5, 30), utc(2024, 11, 3, 18)}) {
        SCOPED_TRACE(instant.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(Dates::startOfDay(instant).toUTC(), utc(2024, 11, 3, 4));
    }
    // The day before ends where that day starts: the two do not overlap.
    EXPECT_EQ(Dates::startOfDay(Dates::dayAfter(utc(2024, 11, 2, 16))).toUTC(), utc(2024, 11, 3, 4));
}

TEST_F(DatesTest, FollowsAZoneChangeAtOnce) {
    const auto instant = utc(2024, 5, 14, 22, 30);
    EXPECT_EQ(Dates::startOfDay(instant).toUTC(), utc(2024, 5, 14, 22)); // 15 May in central Europe
    useZone("UTC0");
    EXPECT_EQ(Dates::startOfDay(instant).toUTC(), utc(2024, 5, 14, 0));
}

} // namespace
