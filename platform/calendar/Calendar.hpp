#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace platform::calendar {

// One event of the app's calendar: a reminder of a programme, with one alarm at an absolute date and
// the link that plays the channel. `uid` is empty for an event that was never saved.
struct CalendarEvent {
    QString uid;
    QString title;
    QDateTime start;
    QDateTime end;
    std::optional<QString> notes;
    QString url;
    std::optional<QDateTime> alarm;
    // The programme the reminder was made for (absent in events made elsewhere).
    std::optional<QString> programmeId;

    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

// A calendar that cannot be read or written; the message names the file and the cause.
class CalendarError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The app's calendar ("Taloven"), behind an interface so that another calendar service can take the
// place of the iCalendar file. Every call may throw CalendarError. No call waits for another writer:
// while one is changing the calendar, save() and remove() throw CalendarBusy and change nothing.
// Main thread only.
class Calendar {
public:
    virtual ~Calendar() = default;
    // Every stored event, in the calendar's order.
    virtual std::vector<CalendarEvent> events() = 0;
    // Stores the event (a new one gets a fresh uid, which is returned) or replaces the one of its uid.
    virtual QString save(const CalendarEvent& event) = 0;
    // Removes the event of that uid; nothing when there is none.
    virtual void remove(const QString& uid) = 0;
};

// The reminder of a programme: the first event whose link is `url` and whose programme id is
// `programmeId`; failing that, the first with that link and exactly that start and end. A merely
// overlapping span never matches.
std::optional<CalendarEvent> findReminder(const std::vector<CalendarEvent>& events, const QString& url,
                                          const QString& programmeId, const QDateTime& start,
                                          const QDateTime& end);

} // namespace platform::calendar

Q_DECLARE_METATYPE(platform::calendar::CalendarEvent)
