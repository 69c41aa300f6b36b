/*
 * Edits one calendar event held in m_event and writes it through the calendar layer. Each setter
 * changes that copy only when the value differs, and announces the change with eventChanged. The
 * alarm is kept as a point in time and shown as minutes before the start. save and remove both run
 * change, which takes a load guard from beginLoad, retries while the calendar reports it busy, and
 * ends with completed. cancel starts a new load, so a retry that is still pending finds its guard
 * false and returns.
 */
#include "app/Views/Guide/EventEditorModel.hpp"

#include "app/Environment/AppEnvironment.hpp"
#include "app/Views/Guide/GuideAxis.hpp"
#include "platform/calendar/CalendarBusy.hpp"

#include <QLocale>
#include <QQmlEngine>
#include <chrono>
#include <qcoro/qcorotimer.h>

using platform::calendar::CalendarEvent;

EventEditorModel::EventEditorModel(QObject* parent)
    : ScreenModel(parent) {}

// The calendar is taken from the QML engine's app environment only when setCalendar has not
// already set one, so a calendar given beforehand is kept.
void EventEditorModel::classBegin() {
    ScreenModel::classBegin();
    if (!m_calendar) {
        if (auto* environment = AppEnvironment::of(qmlEngine(this))) {
            m_calendar = environment->calendar();
        }
    }
}

QVariant EventEditorModel::eventValue() const {
    return QVariant::fromValue(m_event);
}

void EventEditorModel::setEvent(const QVariant& event) {
    if (event.canConvert<CalendarEvent>()) {
        setEvent(event.value<CalendarEvent>());
    }
}

void EventEditorModel::setEvent(const CalendarEvent& event) {
    m_event = event;
    emit eventChanged();
}

void EventEditorModel::setTitle(const QString& title) {
    if (m_event.title != title) {
        m_event.title = title;
        emit eventChanged();
    }
}

void EventEditorModel::setNotes(const QString& notes) {
    // An empty text is stored as no notes, so clearing an already empty field compares equal and
    // emits nothing.
    const std::optional<QString> value = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes);
    if (m_event.notes != value) {
        m_event.notes = value;
        emit eventChanged();
    }
}

QString EventEditorModel::timeSpanText() const {
    return tr("%1 - %2").arg(GuideAxis::shortDateTime(m_event.start), GuideAxis::shortDateTime(m_event.end));
}

int EventEditorModel::alarmMinutes() const {
    // Minutes from the alarm to the start, truncated toward zero: an alarm at 19:45 for a 20:00
    // start gives 15, and an alarm after the start gives a negative count.
    return m_event.alarm ? int(m_event.alarm->secsTo(m_event.start) / 60) : -1;
}

void EventEditorModel::setAlarmMinutes(int minutes) {
    // Comparing against the derived minutes means that setting the same value neither moves the
    // alarm nor emits.
    if (minutes == alarmMinutes()) {
        return;
    }
    if (minutes < 0) {
        m_event.alarm.reset();
    } else {
        // The alarm is placed relative to the current start, so 10 with a 20:00 start gives 19:50.
        // Widening to qint64 before multiplying keeps a large minute count from overflowing int.
        m_event.alarm = m_event.start.addSecs(-60 * qint64(minutes));
    }
    emit eventChanged();
}

bool EventEditorModel::isStored() const {
    return !m_event.uid.isEmpty();
}

void EventEditorModel::cancel() {
    beginLoad(); // a save or removal still waiting for the calendar stops
    emit completed(Canceled);
}

void EventEditorModel::save() {
    change(Saved);
}

void EventEditorModel::remove() {
    change(Deleted);
}

QCoro::Task<> EventEditorModel::change(Action action) {
    // Another instance holds the calendar only while it writes, so a few seconds are plenty; one that
    // holds it longer is stuck (in a debugger, on a hung home folder), and the user hears of it as of
    // a calendar that cannot be written.
    constexpr std::chrono::milliseconds retryPause{50};
    constexpr std::chrono::seconds patience{3};
    // After each pause this guard is tested, so a newer load started by cancel ends this change
    // without a completed signal.
    const auto guard = beginLoad();
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // Writes use a copy taken now, so edits made during a retry pause do not reach the calendar.
    const auto event = m_event;
    try {
        // A missing calendar takes the same path as a write error: it is reported, then
        // completed(Failed) is emitted.
        if (!m_calendar) {
            throw platform::calendar::CalendarError("no calendar is available");
        }
        for (;;) {
            try {
                if (action == Saved) {
                    m_event.uid = m_calendar->save(event);
                } else {
                    m_calendar->remove(event.uid);
                }
                break;
            } catch (const platform::calendar::CalendarBusy&) {
                // A busy calendar is retried every 50 ms until 3 s after the start. The first busy
                // reply past that deadline is rethrown to the outer handler as a failure.
                if (std::chrono::steady_clock::now() >= deadline) {
                    throw;
                }
            }
            // Sleeping with a coroutine yields to the event loop, so the window keeps working
            // between retries.
            auto pause = QCoro::sleepFor(retryPause);
            co_await std::move(pause);
            if (!guard) {
                co_return;
            }
        }
        emit completed(action);
    } catch (...) {
        if (action == Saved) {
            reportFailure(std::current_exception(), "saving reminder: ", "save()",
                          "Views/Guide/EventEditorView", __LINE__);
        } else {
            reportFailure(std::current_exception(), "deleting reminder: ", "remove()",
                          "Views/Guide/EventEditorView", __LINE__);
        }
        emit completed(Failed);
    }
}
