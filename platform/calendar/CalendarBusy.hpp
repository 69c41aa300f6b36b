#pragma once

#include "platform/calendar/Calendar.hpp"

namespace platform::calendar {

// Another writer (another instance of the app) is changing the calendar right now: the call changed
// nothing and may be tried again.
class CalendarBusy : public CalendarError {
public:
    using CalendarError::CalendarError;
};

} // namespace platform::calendar
