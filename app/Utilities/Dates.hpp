#pragma once

#include <QDateTime>

// Date arithmetic on the Gregorian calendar in the device's current time zone, evaluated at each
// call (nothing is cached, so a change of zone takes effect at once). Results are local times.
namespace Dates {

enum class Component { year, month, weekOfYear, day, hour, minute, second };

// The date `value` components after `date` (before it when negative). Calendar components carry
// as on a wall calendar and keep the local clock time (one day after 23:30 is 23:30 of the next
// day, also across a change of daylight-saving time); hours, minutes and seconds are elapsed
// time. Falls back to `date` itself when there is no such date.
QDateTime adding(const QDateTime& date, Component component, int value);

// The local midnight that begins the date's day (the first existing time when midnight is
// skipped, the first of the two when it comes twice). Falls back to `date` itself.
QDateTime startOfDay(const QDateTime& date);

// 12:00:00 of the date's local day: the next existing time when 12:00:00 is skipped that day, the
// first of the two when it occurs twice.
QDateTime noon(const QDateTime& date);

// Noon of the following local day.
QDateTime dayAfter(const QDateTime& date);

} // namespace Dates
