/*
 * Holds the reminder lookup over a list of events, and the in-memory calendar for tests, which
 * keeps events in a vector and can be told to make every call fail.
 */
#include "platform/calendar/Calendar.hpp"
#include "platform/calendar/MemoryCalendar.hpp"

#include <QUuid>
#include <algorithm>

namespace platform::calendar {

std::optional<CalendarEvent> findReminder(const std::vector<CalendarEvent>& events, const QString& url,
                                          const QString& programmeId, const QDateTime& start,
                                          const QDateTime& end) {
    // The programme id pass covers the whole list before any span is compared. With events [same
    // link and span, no id] then [same link, id "P1"], asking for "p1" returns the second, since
    // ids compare case-insensitively.
    for (const auto& event : events) {
        if (event.url == url && event.programmeId &&
            event.programmeId->compare(programmeId, Qt::CaseInsensitive) == 0) {
            return event;
        }
    }
    for (const auto& event : events) {
        if (event.url == url && event.start == start && event.end == end) {
            return event;
        }
    }
    return std::nullopt;
}

void MemoryCalendar::check() const {
    if (failure) {
        throw CalendarError(failure->toStdString());
    }
}

std::vector<CalendarEvent> MemoryCalendar::events() {
    check();
    return stored;
}

QString MemoryCalendar::save(const CalendarEvent& event) {
    // check() runs first, so a failing call neither changes `stored` nor counts in `saves`.
    check();
    ++saves;
    auto copy = event;
    if (copy.uid.isEmpty()) {
        copy.uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    }
    auto it = std::find_if(stored.begin(), stored.end(), [&](const auto& e) { return e.uid == copy.uid; });
    if (it != stored.end()) {
        *it = copy;
    } else {
        stored.push_back(copy);
    }
    return copy.uid;
}

void MemoryCalendar::remove(const QString& uid) {
    check();
    ++removals;
    // Every event of that uid goes, and `removals` counts the call even when none matched.
    std::erase_if(stored, [&](const auto& e) { return e.uid == uid; });
}

} // namespace platform::calendar
