/*
 * Keeps one handler and at most one pending request per identifier. A single-shot timer starts the
 * handlers once the injected clock reaches a request's begin date. Every submit, cancel and run
 * ends in rearm, which points the timer at the earliest pending date from nextWake, capped at one
 * hour so that a changed clock is checked again.
 */
#include "platform/tasks/InProcessTaskScheduler.hpp"

#include <algorithm>
#include <chrono>

namespace platform::tasks {
namespace {

constexpr qint64 longestWaitMs = 60 * 60 * 1000;

QCoro::Task<> runHandler(BackgroundTaskScheduler::Handler handler) {
    try {
        co_await handler();
    } catch (...) {
        // A handler reports its own failures; the scheduler only has to survive them.
    }
}

} // namespace

InProcessTaskScheduler::InProcessTaskScheduler(Clock clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTimeUtc(); }) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &InProcessTaskScheduler::runDueTasks);
}

void InProcessTaskScheduler::registerTask(const QString& identifier, Handler handler) {
    m_handlers.insert(identifier, std::move(handler));
}

void InProcessTaskScheduler::submit(const AppRefreshTaskRequest& request) {
    if (!m_handlers.contains(request.identifier)) {
        throw BackgroundTaskSchedulerError(BackgroundTaskSchedulerError::Code::notPermitted,
                                           "no handler registered for the task \"" +
                                               request.identifier.toStdString() + "\"");
    }
    // Reached only after the handler check, so a refused submit leaves the pending requests
    // untouched. insert replaces an earlier request with the same identifier.
    m_pending.insert(request.identifier, request);
    rearm();
}

void InProcessTaskScheduler::cancel(const QString& identifier) {
    m_pending.remove(identifier);
    rearm();
}

std::optional<QDateTime> InProcessTaskScheduler::nextWake() const {
    std::optional<QDateTime> earliest;
    for (const auto& request : m_pending) {
        // A request without a date counts as the epoch, which is earlier than any real date, so
        // rearm waits zero milliseconds for it.
        const auto when = request.earliestBeginDate.isValid() ? request.earliestBeginDate
                                                              : QDateTime::fromMSecsSinceEpoch(0);
        if (!earliest || when < *earliest) {
            earliest = when;
        }
    }
    return earliest;
}

std::optional<AppRefreshTaskRequest> InProcessTaskScheduler::pendingRequest(const QString& identifier) const {
    const auto found = m_pending.constFind(identifier);
    if (found == m_pending.cend()) {
        return std::nullopt;
    }
    return *found;
}

void InProcessTaskScheduler::runDueTasks() {
    const auto now = m_clock();
    QList<QString> due;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (!it->earliestBeginDate.isValid() || it->earliestBeginDate <= now) {
            due.append(it.key());
        }
    }
    // Due identifiers are gathered first so that the hash is not changed while it is being
    // iterated. Each request is removed before its handler starts, so a handler that submits again
    // keeps its new request.
    for (const auto& identifier : due) {
        m_pending.remove(identifier);
        if (const auto handler = m_handlers.value(identifier)) {
            runHandler(handler); // runs on by itself; the task frees itself when it ends
        }
    }
    rearm();
}

void InProcessTaskScheduler::rearm() {
    const auto wake = nextWake();
    if (!wake) {
        m_timer.stop();
        return;
    }
    // A past date gives a negative wait, which is raised to 0. For a date three hours away, the
    // timer waits one hour; runDueTasks then finds nothing due and rearms.
    const auto wait = std::clamp<qint64>(m_clock().msecsTo(*wake), 0, longestWaitMs);
    m_timer.start(std::chrono::milliseconds(wait));
}

} // namespace platform::tasks
