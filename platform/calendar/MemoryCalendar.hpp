#pragma once

#include "platform/calendar/Calendar.hpp"

#include <optional>

namespace platform::calendar {

// The test double: events in memory; `failure` makes every call throw CalendarError with that text.
class MemoryCalendar final : public Calendar {
public:
    std::vector<CalendarEvent> stored;
    std::optional<QString> failure;
    int saves = 0;
    int removals = 0;

    std::vector<CalendarEvent> events() override;
    QString save(const CalendarEvent& event) override;
    void remove(const QString& uid) override;

private:
    void check() const;
};

} // namespace platform::calendar
