#pragma once

#include "database/Date.hpp"

namespace TVKDB {

// Day bounds on the Gregorian calendar in the process's current time zone (the TZ environment variable,
// else the system's zone), worked out with localtime_r and mktime.
struct LocalDay {
    // 00:00 of the date's local day; the first existing moment of that day when midnight falls in a
    // clock change, the first of the two when midnight comes twice; the date itself when the day cannot
    // be built.
    static Date startOfDay(Date date);
    // The start of the calendar day after the date's local day. Works from noon, so that days of 23 or 25
    // hours still land on the following day.
    static Date startOfNextDay(Date date);
};

} // namespace TVKDB
