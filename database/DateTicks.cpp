#include "database/DateTicks.hpp"

#include "database/DateRangeError.hpp"

#include <cmath>
#include <limits>

namespace TVKDB {

std::int64_t DateTicks::fromDate(Date date) {
    // Whole seconds, the fraction cut toward zero (duration_cast truncates toward zero).
    std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    std::int64_t sinceYearOne = 0;
    std::int64_t ticks = 0;
    if (__builtin_add_overflow(seconds, secondsFromYearOneTo1970, &sinceYearOne) ||
        __builtin_mul_overflow(sinceYearOne, ticksPerSecond, &ticks))
        throw DateRangeError("date out of the range of 64-bit ticks");
    return ticks;
}

Date DateTicks::toDate(std::int64_t ticks) {
    // |ticks / 10^7| < 9.3e11 s, far inside the microsecond range of Date: no overflow here.
    std::int64_t seconds = ticks / ticksPerSecond - secondsFromYearOneTo1970;
    return Date(std::chrono::seconds(seconds));
}

std::optional<Date> DateTicks::fromDatabaseValue(const platform::sql::Value& value) {
    if (auto integer = value.integer())
        return toDate(*integer);
    if (auto real = value.real()) {
        // Within the 64-bit range: [-2^63, 2^63).
        if (!std::isfinite(*real) || *real < -9.2233720368547758e18 || *real >= 9.2233720368547758e18)
            return std::nullopt;
        return toDate(static_cast<std::int64_t>(*real));
    }
    return std::nullopt;
}

} // namespace TVKDB
