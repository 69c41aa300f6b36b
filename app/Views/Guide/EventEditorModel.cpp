#include "app/Views/Guide/EventEditorModel.hpp"

#include "app/Environment/AppEnvironment.hpp"
#include "app/Views/Guide/GuideAxis.hpp"

#include <QLocale>
#include <QQmlEngine>

using platform::calendar::CalendarEvent;

EventEditorModel::EventEditorModel(QObject* parent)
    : ScreenModel(parent) {}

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
    return m_event.alarm ? int(m_event.alarm->secsTo(m_event.start) / 60) : -1;
}

void EventEditorModel::setAlarmMinutes(int minutes) {
    if (minutes == alarmMinutes()) {
        return;
    }
    if (minutes < 0) {
        m_event.alarm.reset();
    } else {
        m_event.alarm = m_event.start.addSecs(-60 * qint64(minutes));
    }
    emit eventChanged();
}

bool EventEditorModel::isStored() const {
    return !m_event.uid.isEmpty();
}

void EventEditorModel::cancel() {
    emit completed(Canceled);
}

void EventEditorModel::save() {
    try {
        if (!m_calendar) {
            throw platform::calendar::CalendarError("no calendar is available");
        }
        m_event.uid = m_calendar->save(m_event);
        emit completed(Saved);
    } catch (...) {
        reportFailure(std::current_exception(), "saving reminder: ", "save()", "Views/Guide/EventEditorView",
                      __LINE__);
        emit completed(Failed);
    }
}

void EventEditorModel::remove() {
    try {
        if (!m_calendar) {
            throw platform::calendar::CalendarError("no calendar is available");
        }
        m_calendar->remove(m_event.uid);
        emit completed(Deleted);
    } catch (...) {
        reportFailure(std::current_exception(), "deleting reminder: ", "remove()",
                      "Views/Guide/EventEditorView", __LINE__);
        emit completed(Failed);
    }
}
