/*
 * Schedules each action on a precise single-shot Qt timer tied to the context, which drops the
 * action if the context dies first.
 */
#include "platform/notifications/TimerDelayScheduler.hpp"

#include <QTimer>

namespace platform::notifications {

void TimerDelayScheduler::schedule(std::chrono::milliseconds delay, QObject* context,
                                   std::function<void()> action) {
    QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(action));
}

} // namespace platform::notifications
