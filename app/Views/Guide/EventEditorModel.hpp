#pragma once

#include "app/Views/Screen/ScreenModel.hpp"
#include "platform/calendar/Calendar.hpp"

#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

// The app's event editor over the calendar layer: shows one event (new or stored), lets
// the user change its title, notes and alarm, and stores or removes it; it reports how it was left
// with `completed(action)`: canceled 0, saved 1, deleted 2; a calendar that cannot be written gives
// -1 after the failure was reported and logged. A calendar that another instance of the app is
// changing is tried again, without holding the window, for a few seconds; then it counts as one that
// cannot be written. Cancel stops such a wait. Main thread only.
class EventEditorModel : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant event READ eventValue WRITE setEvent NOTIFY eventChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY eventChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY eventChanged)
    Q_PROPERTY(QString timeSpanText READ timeSpanText NOTIFY eventChanged)
    // Minutes before the start; -1 for no alarm.
    Q_PROPERTY(int alarmMinutes READ alarmMinutes WRITE setAlarmMinutes NOTIFY eventChanged)
    Q_PROPERTY(bool isStored READ isStored NOTIFY eventChanged)
public:
    enum Action { Failed = -1, Canceled = 0, Saved = 1, Deleted = 2 };
    Q_ENUM(Action)

    explicit EventEditorModel(QObject* parent = nullptr);
    void classBegin() override;

    QVariant eventValue() const;
    void setEvent(const QVariant& event);
    void setEvent(const platform::calendar::CalendarEvent& event);
    const platform::calendar::CalendarEvent& event() const noexcept { return m_event; }
    QString title() const { return m_event.title; }
    void setTitle(const QString& title);
    QString notes() const { return m_event.notes.value_or(QString()); }
    void setNotes(const QString& notes);
    QString timeSpanText() const;
    int alarmMinutes() const;
    void setAlarmMinutes(int minutes);
    bool isStored() const;
    void setCalendar(platform::calendar::Calendar* calendar) noexcept { m_calendar = calendar; }

    Q_INVOKABLE void cancel();
    Q_INVOKABLE void save();
    Q_INVOKABLE void remove();

signals:
    void eventChanged();
    void completed(int action);

private:
    // Saves (Saved) or removes (Deleted) the event, waiting for a busy calendar.
    QCoro::Task<> change(Action action);

    platform::calendar::Calendar* m_calendar = nullptr;
    platform::calendar::CalendarEvent m_event;
};
