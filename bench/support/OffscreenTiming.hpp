#pragma once

// What the offscreen screen benchmarks share: a clock, a wait that keeps the event loop running,
// and a walk of the item tree that finds the items of one name.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQuickItem>
#include <QString>
#include <chrono>
#include <functional>
#include <vector>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

inline bool processUntil(const std::function<bool()>& condition, int timeoutMilliseconds) {
    const QDeadlineTimer deadline(timeoutMilliseconds);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return condition();
}

inline void collect(QQuickItem* item, const QString& name, std::vector<QQuickItem*>& found) {
    if (item->objectName() == name) {
        found.push_back(item);
    }
    for (auto* child : item->childItems()) {
        collect(child, name, found);
    }
}

} // namespace benchsupport
