/*
 * Implements the shared cancellation flag. Every copy of a token points at one State, and each
 * Registration holds that State too, so a callback can still be removed after the tokens are gone.
 * cancel() sets the flag once, wakes waiters and runs the registered callbacks; onCancel() either
 * registers a callback or, when the flag is already set, runs it at once.
 */
#include "platform/http/CancellationToken.hpp"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

namespace platform::http {

struct CancellationToken::State {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable changed;
    // Callbacks run under this mutex, so that unregistering waits for a running one.
    std::recursive_mutex callbackMutex;
    std::map<std::uint64_t, std::function<void()>> callbacks;
    // Ids start at 1 and only grow. A default Registration has id 0 but no state, so it never
    // removes anything.
    std::uint64_t nextId = 1;

    void remove(std::uint64_t id) {
        std::lock_guard lock(callbackMutex);
        callbacks.erase(id);
    }
};

CancellationToken::CancellationToken()
    : m_state(std::make_shared<State>()) {}

void CancellationToken::cancel() const {
    {
        std::lock_guard lock(m_state->mutex);
        // Setting the flag under the wait mutex keeps waitFor from checking the flag and then
        // missing the notification. exchange lets only the first cancel go on.
        if (m_state->cancelled.exchange(true)) {
            return;
        }
    }
    m_state->changed.notify_all();
    // The flag is set before this lock is taken, and onCancel checks it under the same lock. A
    // callback registered concurrently therefore runs exactly once, either here or in onCancel.
    std::lock_guard lock(m_state->callbackMutex);
    for (auto& [id, callback] : m_state->callbacks) {
        callback();
    }
}

bool CancellationToken::isCancelled() const noexcept {
    return m_state->cancelled.load();
}

bool CancellationToken::waitFor(std::chrono::nanoseconds duration) const {
    std::unique_lock lock(m_state->mutex);
    // The predicate makes the call return true at once for a token that is already cancelled; a
    // zero duration just reports the flag.
    return m_state->changed.wait_for(lock, duration, [&] { return m_state->cancelled.load(); });
}

CancellationToken::Registration CancellationToken::onCancel(std::function<void()> callback) const {
    std::lock_guard lock(m_state->callbackMutex);
    if (m_state->cancelled.load()) {
        callback();
        return {};
    }
    const std::uint64_t id = m_state->nextId++;
    m_state->callbacks.emplace(id, std::move(callback));
    return Registration(m_state, id);
}

CancellationToken::Registration::Registration(std::shared_ptr<void> state, std::uint64_t id)
    : m_state(std::move(state))
    , m_id(id) {}

CancellationToken::Registration& CancellationToken::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        // Removing the current callback first keeps it from staying registered once this object
        // takes another.
        reset();
        m_state = std::move(other.m_state);
        m_id = other.m_id;
    }
    return *this;
}

CancellationToken::Registration::~Registration() {
    reset();
}

void CancellationToken::Registration::reset() noexcept {
    if (m_state) {
        // Removal takes the callback mutex, so it waits while cancel() runs callbacks on another
        // thread.
        static_cast<CancellationToken::State*>(m_state.get())->remove(m_id);
        m_state.reset();
    }
}

} // namespace platform::http
