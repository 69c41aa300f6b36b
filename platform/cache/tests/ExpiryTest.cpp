/*
 * Checks Expiry's three forms against a fixed instant: never resolves to no date, a date ignores
 * the write time, and a span is added to the write time. Resolved dates are cut to whole
 * milliseconds, and isExpired treats the date itself as already expired.
 */
#include "platform/cache/Expiry.hpp"

#include <gtest/gtest.h>

namespace platform::cache {
namespace {

using namespace std::chrono_literals;
using TimePoint = Expiry::TimePoint;

// The sub-millisecond part lets the tests check truncation: 123'456'789 ns comes back as 123 ms.
const TimePoint now = TimePoint(1'700'000'000s) + 123'456'789ns;

TEST(Expiry, NeverResolvesToNoDate) {
    EXPECT_TRUE(Expiry::never().isNever());
    EXPECT_EQ(Expiry::never().resolve(now), std::nullopt);
    EXPECT_FALSE(Expiry::isExpired(std::nullopt, TimePoint::max()));
}

TEST(Expiry, DateIsKeptToTheMillisecond) {
    const Expiry expiry = Expiry::date(now);
    EXPECT_FALSE(expiry.isNever());
    EXPECT_EQ(expiry.resolve(TimePoint()), TimePoint(1'700'000'000s + 123ms));
}

TEST(Expiry, SpanCountsFromTheWrite) {
    const Expiry expiry = Expiry::after(90s);
    EXPECT_EQ(expiry.resolve(now), TimePoint(1'700'000'090s + 123ms));
    EXPECT_EQ(expiry.resolve(now + 10s), TimePoint(1'700'000'100s + 123ms));
}

TEST(Expiry, SpanPastTheClockRangeIsClamped) {
    // Adding milliseconds::max to now would overflow the clock. The result must still exist and
    // lie more than a century ahead.
    const auto resolved = Expiry::after(std::chrono::milliseconds::max()).resolve(now);
    ASSERT_TRUE(resolved);
    EXPECT_GT(*resolved, now + 100 * 365 * 24h);
}

TEST(Expiry, AnEntryExpiresAtItsDate) {
    const TimePoint date = TimePoint(1'700'000'000s);
    EXPECT_FALSE(Expiry::isExpired(date, date - 1ms));
    EXPECT_TRUE(Expiry::isExpired(date, date));
    EXPECT_TRUE(Expiry::isExpired(date, date + 1ms));
}

} // namespace
} // namespace platform::cache
