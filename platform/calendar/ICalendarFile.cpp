/*
 * Reads and writes the calendar as one iCalendar file through libical. Each call parses the whole
 * file into a component tree owned by a unique_ptr and converts its VEVENTs to and from
 * CalendarEvent. A change serializes the tree back and replaces the file by a rename. save() and
 * remove() first take a non-blocking exclusive lock on a file beside the calendar and keep it
 * through read, change and write, while events() reads without it.
 */
#include "platform/calendar/ICalendarFile.hpp"

#include "platform/calendar/CalendarBusy.hpp"
#include "platform/calendar/ICalendarValues.hpp"
#include "platform/folders/FileLock.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimeZone>
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libical/ical.h>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform::calendar {
namespace {

// Frees the component together with every property and subcomponent under it, so a Component owns
// a whole calendar tree.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

constexpr const char* programmeIdProperty = "X-TALOVEN-PROGRAMME-ID";

icaltimetype toIcal(const QDateTime& date) {
    // Stored as an instant in UTC in whole seconds: milliseconds are dropped, so 10:00:00.750
    // reads back as 10:00:00.
    return icaltime_from_timet_with_zone(date.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
}

QDateTime fromIcal(icaltimetype time) {
    if (icaltime_is_null_time(time)) {
        return {};
    }
    // Converted to local time, so an event saved in any zone reads back as the same instant, not
    // the same clock fields.
    return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(time, icaltimezone_get_utc_timezone()),
                                         QTimeZone::utc())
        .toLocalTime();
}

QString text(const char* value) {
    return value ? QString::fromUtf8(value) : QString();
}

[[noreturn]] void fail(const QString& path, const QString& cause) {
    throw CalendarError(("calendar " + path + ": " + cause).toStdString());
}

Component newCalendar() {
    // Serves for both a missing and a blank file; nothing is written to disk here.
    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Taloven//Taloven//EN"));
    auto* name = icalproperty_new_x("Taloven");
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), name);
    return calendar;
}

// Opens the file itself rather than asking QFile whether it exists: that answer can be "no" while
// another writer renames a new file over the old one.
Component read(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // Only a missing file counts as an empty calendar; any other failure, such as a permission
        // error, throws.
        if (errno == ENOENT) {
            return newCalendar();
        }
        fail(path, "cannot be opened: " + QString::fromLocal8Bit(std::strerror(errno)));
    }
    QFile file;
    // With AutoCloseHandle the QFile closes the descriptor when it goes; if its open fails it
    // never took the descriptor, so it is closed here.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        fail(path, "cannot be opened: " + file.errorString());
    }
    const QByteArray data = file.readAll();
    // A file of only white space also reads as an empty calendar rather than a parse error.
    if (data.trimmed().isEmpty()) {
        return newCalendar();
    }
    // Text edges are protected first, because libical would otherwise trim them, or refuse a value
    // left empty.
    Component calendar(icalparser_parse_string(withTextEdgesKept(data).constData()));
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT) {
        fail(path, "is not an iCalendar file");
    }
    // Any parser error refuses the file. Since save() and remove() read before they write, a
    // damaged file is never overwritten.
    if (icalcomponent_count_errors(calendar.get()) > 0) {
        fail(path, "is damaged (the iCalendar parser found errors)");
    }
    return calendar;
}

// Hands every text value to libical already escaped (see ICalendarValues), as a STRING value, which
// libical writes as it is; the VALUE parameter keeps the property's own type, so none is written.
void escapeTexts(icalcomponent* component) {
    // Only TEXT and X values are touched; dates, URIs and other kinds are left to libical.
    for (auto* p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        auto* value = icalproperty_get_value(p);
        const auto kind = value ? icalvalue_isa(value) : ICAL_NO_VALUE;
        const char* text = kind == ICAL_TEXT_VALUE ? icalvalue_get_text(value)
                           : kind == ICAL_X_VALUE  ? icalvalue_get_x(value)
                                                   : nullptr;
        if (!text) {
            continue;
        }
        const QByteArray escaped = escapedText(text);
        icalproperty_set_parameter(
            p, icalparameter_new_value(kind == ICAL_TEXT_VALUE ? ICAL_VALUE_TEXT : ICAL_VALUE_X));
        icalproperty_set_value(p, icalvalue_new_string(escaped.constData()));
    }
    for (auto* c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        // Recursion reaches subcomponents, so VEVENTs and their VALARM descriptions are escaped
        // too.
        escapeTexts(c);
    }
}

void makeFolder(const QString& path) {
    const QFileInfo info(path);
    // The lock file sits in this folder, so it must exist before the lock is taken; only the
    // innermost folder is made owner-only.
    QDir().mkpath(info.absolutePath());
    QFile::setPermissions(info.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The whole file is replaced by a rename, so that a reader finds the old calendar or the new one.
void write(const QString& path, icalcomponent* calendar) {
    escapeTexts(calendar);
    char* serialized = icalcomponent_as_ical_string_r(calendar);
    const QByteArray data(serialized);
    free(serialized);
    // QSaveFile writes to a temporary file and renames it over the calendar only at commit(); a
    // failure before that leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(path, "cannot be written: " + file.errorString());
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(data) != data.size() || !file.commit()) {
        fail(path, "cannot be written: " + file.errorString());
    }
}

CalendarEvent event(icalcomponent* component) {
    CalendarEvent event;
    event.uid = text(icalcomponent_get_uid(component));
    event.title = text(icalcomponent_get_summary(component));
    event.start = fromIcal(icalcomponent_get_dtstart(component));
    event.end = fromIcal(icalcomponent_get_dtend(component));
    // A missing DESCRIPTION leaves notes absent, so no description and an empty one stay distinct.
    if (const char* notes = icalcomponent_get_description(component)) {
        event.notes = QString::fromUtf8(notes);
    }
    if (auto* url = icalcomponent_get_first_property(component, ICAL_URL_PROPERTY)) {
        event.url = text(icalproperty_get_url(url));
    }
    // Each X property is checked by name; when the programme id appears more than once, the last
    // one wins.
    for (auto* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        if (qstrcmp(icalproperty_get_x_name(p), programmeIdProperty) == 0) {
            event.programmeId = text(icalproperty_get_x(p));
        }
    }
    // Only the first VALARM counts, and only an absolute trigger: a relative one has a null time
    // and gives no alarm.
    if (auto* alarm = icalcomponent_get_first_component(component, ICAL_VALARM_COMPONENT)) {
        if (auto* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY)) {
            const auto value = icalproperty_get_trigger(trigger);
            if (!icaltime_is_null_time(value.time)) {
                event.alarm = fromIcal(value.time);
            }
        }
    }
    return event;
}

icalcomponent* component(const CalendarEvent& event) {
    auto* vevent = icalcomponent_new_vevent();
    icalcomponent_add_property(vevent, icalproperty_new_uid(event.uid.toUtf8().constData()));
    icalcomponent_add_property(vevent, icalproperty_new_dtstamp(toIcal(QDateTime::currentDateTimeUtc())));
    icalcomponent_add_property(vevent, icalproperty_new_summary(event.title.toUtf8().constData()));
    icalcomponent_add_property(vevent, icalproperty_new_dtstart(toIcal(event.start)));
    icalcomponent_add_property(vevent, icalproperty_new_dtend(toIcal(event.end)));
    if (event.notes) {
        icalcomponent_add_property(vevent, icalproperty_new_description(event.notes->toUtf8().constData()));
    }
    if (!event.url.isEmpty()) {
        // The link is percent-escaped here because libical writes URI values unchanged, and a
        // space or line break in one would break the file's lines.
        icalcomponent_add_property(vevent, icalproperty_new_url(escapedUri(event.url.toUtf8()).constData()));
    }
    if (event.programmeId) {
        auto* id = icalproperty_new_x(event.programmeId->toUtf8().constData());
        icalproperty_set_x_name(id, programmeIdProperty);
        icalcomponent_add_property(vevent, id);
    }
    if (event.alarm) {
        auto* alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description(event.title.toUtf8().constData()));
        icaltriggertype trigger{};
        trigger.time = toIcal(*event.alarm);
        trigger.duration = icaldurationtype_null_duration();
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(vevent, alarm);
    }
    // The caller owns the new component until it is added to a calendar, which then frees it with
    // the tree.
    return vevent;
}

// Removes the VEVENT of that uid; true when there was one.
bool removeEvent(icalcomponent* calendar, const QString& uid) {
    const QByteArray key = uid.toUtf8();
    for (auto* c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (qstrcmp(icalcomponent_get_uid(c), key.constData()) == 0) {
            icalcomponent_remove_component(calendar, c);
            icalcomponent_free(c);
            // Returning at the first match means the loop never steps on from a freed component; a
            // second VEVENT with the same uid stays.
            return true;
        }
    }
    return false;
}

} // namespace

ICalendarFile::ICalendarFile(QString path)
    : m_path(std::move(path)) {}

std::vector<CalendarEvent> ICalendarFile::events() {
    const auto calendar = read(m_path);
    std::vector<CalendarEvent> events;
    for (auto* c = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        events.push_back(event(c));
    }
    return events;
}

QString ICalendarFile::lockPath() const {
    return m_path + ".lock";
}

// Held across a read-change-write, so that another writer (another instance of the app) never
// writes between our read and our write.
std::unique_ptr<platform::folders::FileLock> ICalendarFile::lockExclusively() const {
    try {
        auto lock = std::make_unique<platform::folders::FileLock>(lockPath());
        // tryExclusive does not wait; false means another writer holds the lock.
        if (lock->tryExclusive()) {
            return lock;
        }
    } catch (const std::system_error& error) {
        throw CalendarError(std::string("calendar lock: ") + error.what());
    }
    throw CalendarBusy(("calendar " + m_path + ": another instance of the app is changing it").toStdString());
}

QString ICalendarFile::save(const CalendarEvent& event) {
    makeFolder(m_path);
    // The lock is taken before the read and held until return, after the rename, so no other
    // writer's change falls in between.
    const auto lock = lockExclusively();
    const auto calendar = read(m_path);
    auto copy = event;
    if (copy.uid.isEmpty()) {
        copy.uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    }
    // Replacing removes the old VEVENT and appends the new one, so an edited event moves to the
    // end: saving the first of [A, B, C] gives [B, C, A].
    removeEvent(calendar.get(), copy.uid);
    icalcomponent_add_component(calendar.get(), component(copy));
    write(m_path, calendar.get());
    return copy.uid;
}

void ICalendarFile::remove(const QString& uid) {
    if (!QFileInfo(m_path).absoluteDir().exists()) {
        return; // no calendar, and no folder to make for the lock
    }
    const auto lock = lockExclusively();
    const auto calendar = read(m_path);
    // The file is rewritten only when an event went, so removing an unknown uid leaves it
    // untouched, DTSTAMPs included.
    if (removeEvent(calendar.get(), uid)) {
        write(m_path, calendar.get());
    }
}

} // namespace platform::calendar
