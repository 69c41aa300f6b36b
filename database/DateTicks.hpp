#pragma once

#include "database/Date.hpp"
#include "platform/sql/Value.hpp"
#include "platform/sql/ValueTraits.hpp"

#include <cstdint>
#include <optional>

namespace TVKDB {

// The stored form of dates: 100-nanosecond ticks since 0001-01-01 00:00:00 UTC, from whole seconds:
// (seconds since 1970, cut toward zero, + 62135596800) × 10,000,000.
struct DateTicks {
    static constexpr std::int64_t secondsFromYearOneTo1970 = 62135596800;
    static constexpr std::int64_t ticksPerSecond = 10000000;

    // Throws DateRangeError when the ticks do not fit in a signed 64-bit integer.
    static std::int64_t fromDate(Date date);
    // Ticks cut toward zero to whole seconds. Every 64-bit tick count is a valid date.
    static Date toDate(std::int64_t ticks);
    // INTEGER as is, a REAL within the 64-bit range cut toward zero; anything else gives no value.
    static std::optional<Date> fromDatabaseValue(const platform::sql::Value& value);
};

} // namespace TVKDB

// Dates bind as ticks and read back from ticks: Value(date), row.get<TVKDB::Date>("startDate").
template <>
struct platform::sql::ValueTraits<TVKDB::Date> {
    static Value encode(const TVKDB::Date& date) { return Value(TVKDB::DateTicks::fromDate(date)); }
    static std::optional<TVKDB::Date> decode(const Value& value) {
        return TVKDB::DateTicks::fromDatabaseValue(value);
    }
};
