#pragma once

#include "platform/tasks/BackgroundTaskScheduler.hpp"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace platform::tasks {

// Background refresh while the app runs: a pending request's task runs once the clock has
// reached its earliest begin date. The timer wakes at least hourly and checks the clock again,
// so a suspended machine or a changed clock delays a task by at most that much.
// Main thread only.
class InProcessTaskScheduler final : public QObject, public BackgroundTaskScheduler {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit InProcessTaskScheduler(Clock clock = nullptr, QObject* parent = nullptr);

    void registerTask(const QString& identifier, Handler handler) override;
    void submit(const AppRefreshTaskRequest& request) override;
    void cancel(const QString& identifier) override;

    // The earliest begin date among pending requests.
    std::optional<QDateTime> nextWake() const;
    std::optional<AppRefreshTaskRequest> pendingRequest(const QString& identifier) const;
    // Starts every task that is due now; the timer calls it, tests may too.
    void runDueTasks();

private:
    void rearm();

    Clock m_clock;
    QHash<QString, Handler> m_handlers;
    QHash<QString, AppRefreshTaskRequest> m_pending;
    QTimer m_timer;
};

} // namespace platform::tasks
