/*
 * Posts work on single-shot timers tied to the context, so nothing runs once the context is
 * destroyed.
 */
#include "app/Views/Home/TimerDelayedCalls.hpp"

#include <QTimer>

void TimerDelayedCalls::post(std::chrono::milliseconds delay, std::function<void()> work) {
    if (!m_context) {
        return;
    }
    QTimer::singleShot(delay, m_context, std::move(work));
}
