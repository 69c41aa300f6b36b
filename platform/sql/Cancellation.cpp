/*
 * Only a made token holds an atomic flag, and its copies share it. Cancelling a default token does
 * nothing.
 */
#include "platform/sql/Cancellation.hpp"

#include "platform/sql/ReadCancelled.hpp"

namespace platform::sql {

Cancellation Cancellation::make() {
    Cancellation token;
    token.m_state = std::make_shared<std::atomic<bool>>(false);
    return token;
}

void Cancellation::cancel() const noexcept {
    if (m_state)
        m_state->store(true, std::memory_order_relaxed);
}

void Cancellation::throwIfCancelled() const {
    // The check reads the shared flag that any copy's cancel() sets.
    if (isCancelled())
        throw ReadCancelled();
}

} // namespace platform::sql
