/*
 * Backs the programme detail screen, where every displayed text is derived from the optional
 * decorator and is empty while none is set. tryAddReminder looks up an existing reminder in the
 * calendar or builds a new one, and publishes it as editorEvent. The editor then reports back
 * through editorCompleted, which clears that event and flips the matching alert flag. The calendar
 * comes from the QML engine's environment at classBegin unless one was handed in earlier. The
 * clock defaults to the current local time and can be replaced through setClock.
 */
#include "app/Views/Guide/ProgrammeDetailViewModel.hpp"

#include "app/Environment/AppEnvironment.hpp"
#include "app/Utilities/Dates.hpp"
#include "app/Views/Guide/GuideAxis.hpp"

#include <QLocale>
#include <QQmlEngine>

using platform::calendar::CalendarEvent;

// The default clock reads the current local time on each call, so showsReminderButton compares
// against the moment it is evaluated.
ProgrammeDetailViewModel::ProgrammeDetailViewModel(QObject* parent)
    : ScreenModel(parent)
    , m_clock([] { return QDateTime::currentDateTime(); }) {}

void ProgrammeDetailViewModel::classBegin() {
    ScreenModel::classBegin();
    // A calendar handed in by setCalendar before the component starts is kept, and only otherwise
    // is the engine's environment asked. Without an environment the calendar stays null, which
    // tryAddReminder turns into the failure alert.
    if (!m_calendar) {
        if (auto* environment = AppEnvironment::of(qmlEngine(this))) {
            m_calendar = environment->calendar();
        }
    }
}

QVariant ProgrammeDetailViewModel::decoratorValue() const {
    return m_decorator ? QVariant::fromValue(*m_decorator) : QVariant();
}

void ProgrammeDetailViewModel::setDecorator(const QVariant& decorator) {
    // A value that does not convert to the decorator type is ignored, which keeps the current
    // selection and emits nothing.
    if (decorator.canConvert<SelectedProgrammeDecorator>()) {
        setDecorator(decorator.value<SelectedProgrammeDecorator>());
    }
}

void ProgrammeDetailViewModel::setDecorator(const SelectedProgrammeDecorator& decorator) {
    m_decorator = decorator;
    emit decoratorChanged();
}

QString ProgrammeDetailViewModel::title() const {
    return m_decorator ? m_decorator->programme.title : QString();
}

QString ProgrammeDetailViewModel::subtitle() const {
    // A programme without a subtitle shows an empty string, the same as having no selection at
    // all.
    return m_decorator ? m_decorator->programme.subtitle.value_or(QString()) : QString();
}

QString ProgrammeDetailViewModel::summary() const {
    return m_decorator ? m_decorator->programme.summary.value_or(QString()) : QString();
}

QString ProgrammeDetailViewModel::timeSpanText() const {
    if (!m_decorator) {
        return {};
    }
    return tr("%1 - %2").arg(GuideAxis::shortDateTime(m_decorator->programme.startDate),
                             GuideAxis::shortDateTime(m_decorator->programme.endDate));
}

bool ProgrammeDetailViewModel::showsReminderButton() const {
    // Only a programme that has not yet started offers a reminder, and the comparison is strict,
    // so one starting exactly now does not. The property is notified only by decoratorChanged, so
    // passing time alone does not refresh it.
    return m_decorator && m_decorator->programme.startDate > m_clock();
}

QString ProgrammeDetailViewModel::eventCreatedMessage() const {
    return tr("Your programme '%1' has been added to Taloven Calendar.\nClick on the URL in calendar event "
              "to play it "
              "directly.")
        .arg(title());
}

QString ProgrammeDetailViewModel::eventNotCreatedMessage() const {
    return tr("Something went wrong while trying to add '%1' to Taloven Calendar.\nTry again later.")
        .arg(title());
}

void ProgrammeDetailViewModel::setShowEventCreatedAlert(bool value) {
    if (m_showEventCreatedAlert != value) {
        m_showEventCreatedAlert = value;
        emit showEventCreatedAlertChanged();
    }
}

void ProgrammeDetailViewModel::setShowEventNotCreatedAlert(bool value) {
    if (m_showEventNotCreatedAlert != value) {
        m_showEventNotCreatedAlert = value;
        emit showEventNotCreatedAlertChanged();
    }
}

QVariant ProgrammeDetailViewModel::editorEvent() const {
    return m_editorEvent ? QVariant::fromValue(*m_editorEvent) : QVariant();
}

QString ProgrammeDetailViewModel::playLink(const Channel& channel) {
    // The id is written without braces and in upper case, so a channel always yields the same link
    // text for the event's URL and for the reminder lookup.
    return "taloven://play?channelId=" + channel.id.toString(QUuid::WithoutBraces).toUpper();
}

CalendarEvent ProgrammeDetailViewModel::newReminder(const Channel& channel, const Programme& programme) {
    CalendarEvent event;
    event.title = channel.name + ": " + programme.title;
    event.start = programme.startDate;
    event.end = programme.endDate;
    event.url = playLink(channel);
    event.notes = programme.summary;
    // The alarm sits 15 minutes before the start, so a programme at 20:00 gets an alarm at 19:45.
    event.alarm = Dates::adding(programme.startDate, Dates::Component::minute, -15);
    event.programmeId = programme.id.toString(QUuid::WithoutBraces).toUpper();
    return event;
}

void ProgrammeDetailViewModel::tryAddReminder() {
    if (!m_decorator) {
        return;
    }
    // Every exception, including the one thrown for a missing calendar, ends in the catch block,
    // so a failure reaches the screen only as the alert.
    try {
        if (!m_calendar) {
            throw platform::calendar::CalendarError("no calendar is available");
        }
        const auto& programme = m_decorator->programme;
        const auto events = m_calendar->events();
        const auto found = platform::calendar::findReminder(events, playLink(m_decorator->channel),
                                                            programme.id.toString(QUuid::WithoutBraces),
                                                            programme.startDate, programme.endDate);
        // An existing reminder is reopened for editing instead of being duplicated, and a fresh
        // event is built only when none matches.
        m_editorEvent = found ? *found : newReminder(m_decorator->channel, programme);
        emit editorEventChanged();
    } catch (...) {
        // The crash report, the alert, then the error line.
        const auto error = std::current_exception();
        captureFailure(error);
        // The flag is flipped rather than set, so each failure emits a change signal even when the
        // previous alert flag is still true.
        setShowEventNotCreatedAlert(!m_showEventNotCreatedAlert);
        logFailure(error, "adding reminder: ", "tryAddReminder()", "Views/Guide/ProgrammeDetailView",
                   __LINE__);
    }
}

void ProgrammeDetailViewModel::editorCompleted(int action) {
    // The editor is closed for every action, including cancel and unknown values, before any alert
    // is raised.
    m_editorEvent.reset();
    emit editorEventChanged();
    // 1 (saved) flips the success alert and -1 (write failure) flips the failure alert; 0, 2 and
    // any other value only close the editor.
    if (action == 1) {
        setShowEventCreatedAlert(!m_showEventCreatedAlert);
    } else if (action == -1) {
        setShowEventNotCreatedAlert(!m_showEventNotCreatedAlert);
    }
}
