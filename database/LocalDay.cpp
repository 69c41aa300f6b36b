#include "database/LocalDay.hpp"

#include <chrono>
#include <ctime>
#include <optional>

namespace TVKDB {

namespace {

using Seconds = std::chrono::sys_seconds;

std::optional<std::tm> localTime(std::time_t time) {
    std::tm fields{};
    if (!localtime_r(&time, &fields))
        return std::nullopt;
    return fields;
}

// A calendar day as one comparable number (yyyymmdd).
long dayKey(const std::tm& fields) {
    return (fields.tm_year + 1900L) * 10000 + (fields.tm_mon + 1) * 100 + fields.tm_mday;
}

// The local calendar day of a moment.
std::optional<long> localDayKey(std::time_t time) {
    auto fields = localTime(time);
    if (!fields)
        return std::nullopt;
    return dayKey(*fields);
}

// mktime of a local wall time, letting the zone decide whether daylight saving applies.
std::optional<std::time_t> makeLocal(const std::tm& wallTime) {
    std::tm fields = wallTime;
    fields.tm_isdst = -1;
    std::time_t time = std::mktime(&fields);
    if (time == static_cast<std::time_t>(-1)) {
        // -1 is also a valid moment (one second before 1970): accept it when it reads back as asked.
        auto check = localTime(time);
        if (!check || dayKey(*check) != dayKey(wallTime) || check->tm_hour != wallTime.tm_hour ||
            check->tm_min != wallTime.tm_min)
            return std::nullopt;
    }
    return time;
}

// The first second at or after `from` whose local day is `day` or later. Local days only move forward
// within the few hours that a clock change spans, which is where this is used.
std::time_t firstSecondOfDay(std::time_t from, long day) {
    std::time_t low = from;
    std::time_t high = from + 2 * 24 * 3600;
    while (low < high) {
        std::time_t middle = low + (high - low) / 2;
        auto key = localDayKey(middle);
        if (key && *key >= day)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

std::optional<std::time_t> startOfLocalDay(std::time_t time) {
    auto fields = localTime(time);
    if (!fields)
        return std::nullopt;
    const long day = dayKey(*fields);
    fields->tm_hour = 0;
    fields->tm_min = 0;
    fields->tm_sec = 0;
    auto midnight = makeLocal(*fields);
    if (!midnight)
        return std::nullopt;
    // mktime picks one reading of an ambiguous wall time: where midnight falls in a gap (clocks jump
    // from 23:59:59 to 01:00) it may land on the day before, and where midnight comes twice (clocks go
    // back from 01:00 to 00:00) on the second one. The day starts at its first second either way; clock
    // changes span far less than the hours searched before mktime's answer.
    constexpr std::time_t searched = 6 * 3600;
    auto before = localDayKey(*midnight - searched);
    if (!before || *before >= day)
        return midnight;
    return firstSecondOfDay(*midnight - searched, day);
}

Date toDate(std::time_t time) {
    return std::chrono::time_point_cast<Date::duration>(Seconds(std::chrono::seconds(time)));
}

std::time_t toTime(Date date) {
    return static_cast<std::time_t>(
        std::chrono::floor<std::chrono::seconds>(date).time_since_epoch().count());
}

} // namespace

Date LocalDay::startOfDay(Date date) {
    tzset();
    auto start = startOfLocalDay(toTime(date));
    return start ? toDate(*start) : date;
}

Date LocalDay::startOfNextDay(Date date) {
    tzset();
    auto fields = localTime(toTime(date));
    if (!fields)
        return date;
    // The following calendar day, by calendar arithmetic alone (timegm knows no clock changes).
    std::tm calendar{};
    calendar.tm_year = fields->tm_year;
    calendar.tm_mon = fields->tm_mon;
    calendar.tm_mday = fields->tm_mday + 1;
    calendar.tm_hour = 12;
    if (timegm(&calendar) == static_cast<std::time_t>(-1))
        return date;
    const long nextDay = dayKey(calendar);

    auto noon = makeLocal(calendar);
    if (!noon)
        return date;
    // A day that the zone skipped altogether: take the first day after it.
    auto key = localDayKey(*noon);
    if (key && *key < nextDay)
        noon = firstSecondOfDay(*noon, nextDay);
    auto start = startOfLocalDay(*noon);
    return start ? toDate(*start) : toDate(*noon);
}

} // namespace TVKDB
