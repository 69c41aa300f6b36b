#pragma once

#include "app/Views/Guide/SelectedProgramme.hpp"
#include "app/Views/Screen/ScreenModel.hpp"
#include "platform/calendar/Calendar.hpp"

#include <QDateTime>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The programme details: its texts, and "Add or edit reminder", which finds the
// programme's reminder in the app's calendar (by the channel's play link and the programme's id,
// falling back to the exact start and end) or prepares a new event, and hands it to the event
// editor. A calendar that cannot be read raises "Oops" and logs the failure. Main thread only.
class ProgrammeDetailViewModel : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant decorator READ decoratorValue WRITE setDecorator NOTIFY decoratorChanged)
    Q_PROPERTY(QString title READ title NOTIFY decoratorChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY decoratorChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY decoratorChanged)
    Q_PROPERTY(QString timeSpanText READ timeSpanText NOTIFY decoratorChanged)
    Q_PROPERTY(bool showsReminderButton READ showsReminderButton NOTIFY decoratorChanged)
    Q_PROPERTY(QString eventCreatedMessage READ eventCreatedMessage NOTIFY decoratorChanged)
    Q_PROPERTY(QString eventNotCreatedMessage READ eventNotCreatedMessage NOTIFY decoratorChanged)
    Q_PROPERTY(bool showEventCreatedAlert READ showEventCreatedAlert WRITE setShowEventCreatedAlert NOTIFY
                   showEventCreatedAlertChanged)
    Q_PROPERTY(bool showEventNotCreatedAlert READ showEventNotCreatedAlert WRITE setShowEventNotCreatedAlert
                   NOTIFY showEventNotCreatedAlertChanged)
    // The event the editor shows (a platform::calendar::CalendarEvent), undefined while it is closed.
    Q_PROPERTY(QVariant editorEvent READ editorEvent NOTIFY editorEventChanged)
public:
    using Clock = std::function<QDateTime()>;

    explicit ProgrammeDetailViewModel(QObject* parent = nullptr);
    void classBegin() override;

    QVariant decoratorValue() const;
    void setDecorator(const QVariant& decorator);
    void setDecorator(const SelectedProgrammeDecorator& decorator);
    QString title() const;
    QString subtitle() const;
    QString summary() const;
    QString timeSpanText() const;
    bool showsReminderButton() const;
    QString eventCreatedMessage() const;
    QString eventNotCreatedMessage() const;
    bool showEventCreatedAlert() const noexcept { return m_showEventCreatedAlert; }
    void setShowEventCreatedAlert(bool value);
    bool showEventNotCreatedAlert() const noexcept { return m_showEventNotCreatedAlert; }
    void setShowEventNotCreatedAlert(bool value);
    QVariant editorEvent() const;
    const std::optional<platform::calendar::CalendarEvent>& editedEvent() const noexcept {
        return m_editorEvent;
    }

    void setCalendar(platform::calendar::Calendar* calendar) noexcept { m_calendar = calendar; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // "taloven://play?channelId=" and the channel's id in upper case.
    static QString playLink(const Channel& channel);
    // The new reminder: "<channel>: <title>", the programme's span, the link, the summary as notes
    // and one alarm 15 minutes before the start.
    static platform::calendar::CalendarEvent newReminder(const Channel& channel, const Programme& programme);

    Q_INVOKABLE void tryAddReminder();
    // The editor ended: 0 canceled, 1 saved, 2 deleted, -1 it could not write the calendar.
    Q_INVOKABLE void editorCompleted(int action);

signals:
    void decoratorChanged();
    void showEventCreatedAlertChanged();
    void showEventNotCreatedAlertChanged();
    void editorEventChanged();

private:
    std::optional<SelectedProgrammeDecorator> m_decorator;
    platform::calendar::Calendar* m_calendar = nullptr;
    std::optional<platform::calendar::CalendarEvent> m_editorEvent;
    bool m_showEventCreatedAlert = false;
    bool m_showEventNotCreatedAlert = false;
    Clock m_clock;
};
