/*
 * Records each requested delay under the mutex and returns at once, false when the token is
 * cancelled; delays() gives back a copy.
 */
#include "platform/http/tests/support/RecordingSleeper.hpp"

namespace platform::http::testing {

bool RecordingSleeper::sleep(std::chrono::milliseconds delay, const CancellationToken& cancellation) {
    std::function<void()> onSleep;
    {
        std::lock_guard lock(m_mutex);
        m_delays.push_back(delay);
        // The hook is copied out and run after the lock is released, so a hook that calls delays()
        // or setOnSleep() does not deadlock on the same mutex.
        onSleep = m_onSleep;
    }
    if (onSleep) {
        onSleep();
    }
    return !cancellation.isCancelled();
}

std::vector<std::chrono::milliseconds> RecordingSleeper::delays() const {
    std::lock_guard lock(m_mutex);
    return m_delays;
}

void RecordingSleeper::setOnSleep(std::function<void()> onSleep) {
    std::lock_guard lock(m_mutex);
    m_onSleep = std::move(onSleep);
}

} // namespace platform::http::testing
