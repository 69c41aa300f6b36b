/*
 * Checks the bounds of the local day that LocalDay computes, as UTC instants under several time
 * zones: the start of the current day and the start of the next. Each parameter case sets the
 * process zone through a TimeZoneOverride, then compares both bounds. The cases cover instants
 * right at, just after and just before midnight, and days shortened or lengthened by daylight
 * saving. They also cover a midnight that never happened, a midnight that happened twice and a
 * skipped calendar day.
 */
#include "database/LocalDay.hpp"

#include "database/tests/TimeZoneOverride.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace TVKDB::testing {
namespace {

using namespace std::chrono;

// Builds a UTC instant from calendar fields. The time fields default to zero, so utc(y, m, d) is
// that day's UTC midnight.
Date utc(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return time_point_cast<Date::duration>(sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{mi} +
                                           seconds{s});
}

struct DayCase {
    const char* what;
    const char* zone;
    Date now;
    Date start;
    Date next;
};
// Lets googletest print a failing case by its label instead of dumping its raw bytes.
void PrintTo(const DayCase& value, std::ostream* out) {
    *out << value.what;
}

// The instantiation names each case by its what label, so every label must be a valid test-name
// identifier: letters, digits and underscores only.
class LocalDayTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(LocalDayTest, BoundsOfTheLocalDay) {
    const auto& c = GetParam();
    TimeZoneOverride zone(c.zone);
    // Under Europe/Berlin in winter (UTC+1), local midnight falls at 23:00 UTC of the previous UTC
    // day, which is why most Berlin cases expect starts at 23:00.
    EXPECT_EQ(LocalDay::startOfDay(c.now), c.start);
    EXPECT_EQ(LocalDay::startOfNextDay(c.now), c.next);
}

// In the spring-forward case the day runs from 23:00 UTC (UTC+1) to 22:00 UTC (UTC+2), 23 hours;
// in fall-back it runs from 22:00 UTC to 23:00 UTC the next UTC day, 25 hours. The São Paulo gap
// day starts at 03:00 UTC, when local clocks jumped to 01:00, and ends at 02:00 UTC. Havana's day
// starts at 04:00 UTC, the first of its two midnights, and ends at 05:00 UTC under the new offset.
INSTANTIATE_TEST_SUITE_P(
    Zones, LocalDayTest,
    ::testing::Values(DayCase{"Utc", "UTC", utc(2024, 1, 15, 12), utc(2024, 1, 15), utc(2024, 1, 16)},
                      DayCase{"BerlinWinterNoon", "Europe/Berlin", utc(2024, 1, 15, 12), utc(2024, 1, 14, 23),
                              utc(2024, 1, 15, 23)},
                      DayCase{"BerlinJustAfterMidnight", "Europe/Berlin", utc(2024, 1, 14, 23, 10),
                              utc(2024, 1, 14, 23), utc(2024, 1, 15, 23)},
                      DayCase{"BerlinAtMidnight", "Europe/Berlin", utc(2024, 1, 14, 23), utc(2024, 1, 14, 23),
                              utc(2024, 1, 15, 23)},
                      DayCase{"BerlinJustBeforeMidnight", "Europe/Berlin", utc(2024, 1, 14, 22, 59, 59),
                              utc(2024, 1, 13, 23), utc(2024, 1, 14, 23)},
                      DayCase{"BerlinFractionOfASecond", "Europe/Berlin",
                              utc(2024, 1, 14, 22, 59, 59) + milliseconds(999), utc(2024, 1, 13, 23),
                              utc(2024, 1, 14, 23)},
                      DayCase{"BerlinNewYearsEve", "Europe/Berlin", utc(2024, 12, 31, 12),
                              utc(2024, 12, 30, 23), utc(2024, 12, 31, 23)},
                      DayCase{"BerlinBeforeSpringForward", "Europe/Berlin", utc(2024, 3, 30, 12),
                              utc(2024, 3, 29, 23), utc(2024, 3, 30, 23)},
                      // 23 hours: the next day starts at 00:00 summer time.
                      DayCase{"BerlinSpringForwardDay", "Europe/Berlin", utc(2024, 3, 31, 10),
                              utc(2024, 3, 30, 23), utc(2024, 3, 31, 22)},
                      DayCase{"BerlinSpringForwardEarly", "Europe/Berlin", utc(2024, 3, 31, 0, 30),
                              utc(2024, 3, 30, 23), utc(2024, 3, 31, 22)},
                      // 25 hours, also inside the repeated hour.
                      DayCase{"BerlinFallBackDay", "Europe/Berlin", utc(2024, 10, 27, 12),
                              utc(2024, 10, 26, 22), utc(2024, 10, 27, 23)},
                      DayCase{"BerlinFallBackFirstTwoThirty", "Europe/Berlin", utc(2024, 10, 27, 0, 30),
                              utc(2024, 10, 26, 22), utc(2024, 10, 27, 23)},
                      DayCase{"BerlinFallBackSecondTwoThirty", "Europe/Berlin", utc(2024, 10, 27, 1, 30),
                              utc(2024, 10, 26, 22), utc(2024, 10, 27, 23)},
                      DayCase{"BerlinFallBackLate", "Europe/Berlin", utc(2024, 10, 27, 22, 30),
                              utc(2024, 10, 26, 22), utc(2024, 10, 27, 23)},
                      // Clocks jumped from 00:00 to 01:00: the day starts at its first existing second.
                      DayCase{"SaoPauloMidnightGap", "America/Sao_Paulo", utc(2018, 11, 4, 15),
                              utc(2018, 11, 4, 3), utc(2018, 11, 5, 2)},
                      DayCase{"SaoPauloDayBeforeTheGap", "America/Sao_Paulo", utc(2018, 11, 3, 15),
                              utc(2018, 11, 3, 3), utc(2018, 11, 4, 3)},
                      // Clocks went back from 01:00 to 00:00: midnight came twice, and the day starts at
                      // the first one, in either pass of the repeated hour.
                      DayCase{"HavanaDayBeforeMidnightRepeats", "America/Havana", utc(2024, 11, 2, 16),
                              utc(2024, 11, 2, 4), utc(2024, 11, 3, 4)},
                      DayCase{"HavanaFirstPassOfTheRepeatedHour", "America/Havana", utc(2024, 11, 3, 4, 30),
                              utc(2024, 11, 3, 4), utc(2024, 11, 4, 5)},
                      DayCase{"HavanaSecondPassOfTheRepeatedHour", "America/Havana", utc(2024, 11, 3, 5, 30),
                              utc(2024, 11, 3, 4), utc(2024, 11, 4, 5)},
                      DayCase{"HavanaLaterThatDay", "America/Havana", utc(2024, 11, 3, 18),
                              utc(2024, 11, 3, 4), utc(2024, 11, 4, 5)},
                      // 30 December 2011 did not exist there: the day after the 29th is the 31st.
                      DayCase{"ApiaSkippedDay", "Pacific/Apia", utc(2011, 12, 29, 22), utc(2011, 12, 29, 10),
                              utc(2011, 12, 30, 10)}),
    [](const auto& info) { return std::string(info.param.what); });

// Sets two zones one after the other in the same process, so LocalDay must read the current zone
// on each call rather than keep the first one it saw. Each override exists only inside its braces.
TEST(LocalDayZoneTest, FollowsAChangeOfTheTimeZone) {
    const Date now = utc(2024, 6, 1, 12);
    {
        TimeZoneOverride zone("Europe/Berlin");
        EXPECT_EQ(LocalDay::startOfDay(now), utc(2024, 5, 31, 22));
    }
    {
        TimeZoneOverride zone("America/New_York");
        // New York in summer is UTC-4, so its midnight is 04:00 UTC, while Berlin's at UTC+2 is
        // 22:00 UTC the day before.
        EXPECT_EQ(LocalDay::startOfDay(now), utc(2024, 6, 1, 4));
    }
}

} // namespace
} // namespace TVKDB::testing
