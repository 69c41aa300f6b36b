/*
 * Checks DateTicks, which stores a Date as a signed 64-bit count of 100-nanosecond ticks from
 * 0001-01-01, always on whole seconds. fromDate cuts the fraction toward zero and throws
 * DateRangeError when the count would not fit. toDate drops the sub-second part of a tick count.
 * fromDatabaseValue reads integers and REALs and gives nullopt for anything else. The last test
 * runs the same rules through a real in-memory SQLite table.
 */
#include "database/DateTicks.hpp"

#include "database/DateRangeError.hpp"
#include "platform/sql/Database.hpp"
#include "platform/sql/DecodingError.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace TVKDB {
namespace {

using namespace std::chrono;
using platform::sql::Value;

// 62,135,596,800 seconds lie between 0001-01-01 and 1970-01-01, at 10,000,000 ticks per second.
constexpr std::int64_t epochTicks = 62135596800LL * 10000000LL;

Date at(std::int64_t microsecondsSince1970) {
    return Date(microseconds(microsecondsSince1970));
}

// Cutting toward zero means -0.5 s gives the 1970 tick count itself, while -1.9 s gives one second
// before it.
TEST(DateTicks, DatesBecomeTicksOfWholeSecondsCutTowardZero) {
    struct Case {
        const char* name;
        Date date;
        std::int64_t ticks;
    };
    const Case cases[] = {
        {"0001-01-01 00:00:00", at(-62135596800LL * 1000000), 0},
        {"1970-01-01 00:00:00", at(0), epochTicks},
        {"one second later", at(1000000), epochTicks + 10000000},
        {"0.999 s after a whole second", at(1999999), epochTicks + 10000000},
        {"half a second before 1970", at(-500000), epochTicks},
        {"1.9 s before 1970", at(-1900000), epochTicks - 10000000},
        {"2024-03-31 01:00:00 UTC", sys_days(year(2024) / March / 31) + hours(1),
         (1711846800LL + 62135596800LL) * 10000000},
        {"a second before year one", at(-62135596801LL * 1000000), -10000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateTicks::fromDate(c.date), c.ticks);
    }
}

// Fractions are dropped toward zero here too: -1 tick reads as year one exactly, and -10,000,001
// ticks reads as one second before it.
TEST(DateTicks, TicksReadBackWithoutTheirFraction) {
    struct Case {
        const char* name;
        std::int64_t ticks;
        Date date;
    };
    const Case cases[] = {
        {"zero", 0, at(-62135596800LL * 1000000)},
        {"1970 plus 9,999,999 ticks", epochTicks + 9999999, at(0)},
        {"one tick before year one", -1, at(-62135596800LL * 1000000)},
        {"a second and a tick before year one", -10000001, at(-62135596801LL * 1000000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateTicks::toDate(c.ticks), c.date);
    }
}

TEST(DateTicks, WholeSecondsRoundTripAcrossTheWholeTickRange) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    // For the minimum, min % 10^7 is negative, so subtracting it moves up to the nearest whole
    // second that still fits.
    for (std::int64_t ticks : {std::int64_t{0}, epochTicks, max - max % 10000000, min - min % 10000000}) {
        SCOPED_TRACE(ticks);
        EXPECT_EQ(DateTicks::fromDate(DateTicks::toDate(ticks)), ticks);
    }
    EXPECT_EQ(DateTicks::fromDate(DateTicks::toDate(max)), max - max % 10000000);
}

TEST(DateTicks, DatesBeyondTheTickRangeFailInsteadOfOverflowing) {
    // The whole seconds of the largest and smallest tick counts, shifted from year one to 1970;
    // one second beyond either one must throw.
    constexpr auto maxSeconds = std::numeric_limits<std::int64_t>::max() / 10000000 - 62135596800LL;
    constexpr auto minSeconds = std::numeric_limits<std::int64_t>::min() / 10000000 - 62135596800LL;
    EXPECT_NO_THROW(DateTicks::fromDate(Date(seconds(maxSeconds))));
    EXPECT_THROW(DateTicks::fromDate(Date(seconds(maxSeconds + 1))), DateRangeError);
    EXPECT_NO_THROW(DateTicks::fromDate(Date(seconds(minSeconds))));
    EXPECT_THROW(DateTicks::fromDate(Date(seconds(minSeconds - 1))), DateRangeError);
    EXPECT_THROW(DateTicks::fromDate(Date::max()), DateRangeError);
    EXPECT_THROW(DateTicks::fromDate(Date::min()), DateRangeError);
    EXPECT_THROW((void)Value(Date::max()), DateRangeError) << "binding a date checks too";
}

TEST(DateTicks, StoredValuesReadAsDatesOnlyFromNumbers) {
    EXPECT_EQ(DateTicks::fromDatabaseValue(Value(epochTicks)), at(0));
    // 1.5 s past 1970 as a REAL reads back as 1 s.
    EXPECT_EQ(DateTicks::fromDatabaseValue(Value(static_cast<double>(epochTicks) + 15000000.0)), at(1000000))
        << "a REAL is cut toward zero";
    // About ±9.3e18 lies beyond the int64 range, so these read as no date rather than wrapping
    // around.
    EXPECT_EQ(DateTicks::fromDatabaseValue(Value(9.3e18)), std::nullopt);
    EXPECT_EQ(DateTicks::fromDatabaseValue(Value(-9.3e18)), std::nullopt);
    EXPECT_EQ(DateTicks::fromDatabaseValue(Value("2024-01-01")), std::nullopt);
    EXPECT_EQ(DateTicks::fromDatabaseValue(Value(platform::sql::Blob{1, 2})), std::nullopt);
}

// Dates are bound as integer ticks (1.5 s is stored as 1 s). A text date in the column makes
// fetchOne<Date> throw instead of giving a default.
TEST(DateTicks, DatesBindAsTicksAndTextInADateColumnIsADecodingError) {
    platform::sql::Database db(":memory:", {}, platform::sql::Database::Role::serial);
    db.execute("CREATE TABLE t (d DATETIME)");
    db.execute("INSERT INTO t VALUES (?)", {at(1500000)});
    EXPECT_EQ(db.fetchInt("SELECT d FROM t"), epochTicks + 10000000);
    EXPECT_EQ(db.fetchOne<Date>("SELECT d FROM t"), at(1000000));
    db.execute("UPDATE t SET d = '2024-01-01 10:00:00'");
    EXPECT_THROW(db.fetchOne<Date>("SELECT d FROM t"), platform::sql::DecodingError);
}

} // namespace
} // namespace TVKDB
