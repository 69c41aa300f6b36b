#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

namespace testsupport {

// Runs the event loop until `condition` holds or `timeout` has passed; true when it holds. The loop
// sleeps until an event comes instead of polling for one, so that a waiting test leaves the
// processor to the threads it waits for; the tick wakes it for conditions that change without an
// event on this thread (a worker's flag, a server's request count).
template <typename Condition>
bool processUntil(Condition&& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const QDeadlineTimer deadline(timeout);
    QTimer tick;
    tick.start(5);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return condition();
}

} // namespace testsupport
