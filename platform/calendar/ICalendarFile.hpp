#pragma once

#include "platform/calendar/Calendar.hpp"

#include <QString>
#include <memory>

namespace platform::folders {
class FileLock;
}

namespace platform::calendar {

// The calendar as one iCalendar file (RFC 5545, through libical): a VCALENDAR named "Taloven" whose
// VEVENTs carry SUMMARY, DTSTART/DTEND in UTC, DESCRIPTION, URL, X-TALOVEN-PROGRAMME-ID and one
// VALARM with an absolute TRIGGER. Every text, whatever it holds, reads back as it was saved (see
// ICalendarValues.hpp). The file is read afresh on every call and written atomically, owner-only. A
// missing file is an empty calendar; a file that does not parse as iCalendar throws CalendarError and
// is never overwritten.
//
// Several instances of the app may share the file: a save or a removal reads, changes and writes it
// while holding an exclusive lock on "<file>.lock" beside it, so that no change of another writer is
// lost. While another writer holds that lock, they throw CalendarBusy at once rather than wait: a
// writer stopped while holding it (in a debugger, on a hung home folder) would stop the caller too.
// Reading takes no lock, since a write replaces the whole file at once.
class ICalendarFile final : public Calendar {
public:
    explicit ICalendarFile(QString path);

    const QString& path() const noexcept { return m_path; }

    std::vector<CalendarEvent> events() override;
    QString save(const CalendarEvent& event) override;
    void remove(const QString& uid) override;

private:
    QString lockPath() const;
    std::unique_ptr<platform::folders::FileLock> lockExclusively() const;

    QString m_path;
};

} // namespace platform::calendar
