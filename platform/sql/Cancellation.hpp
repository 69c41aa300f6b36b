#pragma once

#include <atomic>
#include <memory>

namespace platform::sql {

// Asks a read to stop: a read handed a cancelled token does not start, a running query of it is
// interrupted, and its closure may ask between steps of its own work. Copies share one state, so the
// thread that starts the read keeps a copy to cancel it with. A default token is never cancelled.
// Thread-safe.
class Cancellation {
public:
    // A token that cancel() can cancel.
    static Cancellation make();

    Cancellation() = default;

    void cancel() const noexcept;
    // False for a default token, which nothing can cancel.
    bool isCancellable() const noexcept { return m_state != nullptr; }
    bool isCancelled() const noexcept { return m_state && m_state->load(std::memory_order_relaxed); }
    // Throws ReadCancelled once cancelled.
    void throwIfCancelled() const;

private:
    std::shared_ptr<std::atomic<bool>> m_state;
};

} // namespace platform::sql
