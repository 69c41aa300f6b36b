#pragma once

#include "platform/http/CancellationToken.hpp"

#include <chrono>

namespace platform::http {

// Waits between retries. Injectable so that tests see the delays asked for without waiting them.
// Implementations must be thread-safe: one client serves many threads.
class Sleeper {
public:
    virtual ~Sleeper() = default;

    // Waits `delay`; false when `cancellation` fired first (the wait then ends early).
    virtual bool sleep(std::chrono::milliseconds delay, const CancellationToken& cancellation) = 0;
};

} // namespace platform::http
