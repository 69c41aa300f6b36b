/*
 * Test scheduler that stores each action with its delay and context until runAll invokes them.
 */
#include "platform/notifications/ManualDelayScheduler.hpp"

namespace platform::notifications {

void ManualDelayScheduler::schedule(std::chrono::milliseconds delay, QObject* context,
                                    std::function<void()> action) {
    m_scheduled.push_back(Scheduled{delay, context, std::move(action)});
}

void ManualDelayScheduler::runAll() {
    // Moving the list out first means any action scheduled while the loop runs, such as a repeat,
    // waits for the next runAll.
    auto due = std::move(m_scheduled);
    m_scheduled.clear();
    for (auto& entry : due) {
        if (entry.context) {
            entry.action();
        }
    }
}

} // namespace platform::notifications
