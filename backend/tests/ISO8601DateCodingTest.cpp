/*
 * Tests the ISO 8601 writer and reader used for dates. The writer produces UTC with whole seconds
 * and a trailing Z. parse gives an empty result for any other shape and for impossible calendar
 * values.
 */
#include "backend/ISO8601DateCoding.hpp"

#include <gtest/gtest.h>

namespace TVKAPI {
namespace {

using namespace std::chrono;

// Each case must round-trip: the epoch, a leap day at its last second, a time before the epoch,
// and the last day of year 9999.
TEST(ISO8601DateCodingTest, WritesUtcWithWholeSecondsAndZ) {
    const std::pair<Date, const char*> cases[] = {
        {Date{}, "1970-01-01T00:00:00Z"},
        {Date{sys_days{2024y / February / 29}} + 23h + 59min + 59s, "2024-02-29T23:59:59Z"},
        {Date{sys_days{1969y / December / 31}} + 12h, "1969-12-31T12:00:00Z"},
        {Date{sys_days{9999y / December / 31}}, "9999-12-31T00:00:00Z"},
    };
    for (const auto& [date, text] : cases) {
        EXPECT_EQ(ISO8601DateCoding::format(date), text);
        EXPECT_EQ(ISO8601DateCoding::parse(text), date) << text;
    }
}

// Rejected inputs include fractions, a missing or numeric zone, a lower-case t or z, a space as
// separator, and one-digit fields. So are a date alone, a day or month that does not exist, hour
// 24, minute or second 60, a signed year and trailing characters.
TEST(ISO8601DateCodingTest, OnlyTheExactFormReads) {
    for (const char* text : {
             "2024-03-01T10:00:00.000Z", // fractions
             "2024-03-01T10:00:00",      // no zone
             "2024-03-01T10:00:00+00:00",
             "2024-03-01T10:00:00z",
             "2024-03-01t10:00:00Z",
             "2024-03-01 10:00:00Z",
             "2024-3-01T10:00:00Z",
             "2024-03-01",
             "",
             "2023-02-29T00:00:00Z",
             "2024-13-01T00:00:00Z",
             "2024-00-10T00:00:00Z",
             "2024-04-31T00:00:00Z",
             "2024-03-01T24:00:00Z",
             "2024-03-01T10:60:00Z",
             "2024-03-01T10:00:60Z",
             "+024-03-01T10:00:00Z",
             "2024-03-01T10:00:00ZZ",
         }) {
        EXPECT_FALSE(ISO8601DateCoding::parse(text)) << text;
    }
}

} // namespace
} // namespace TVKAPI
