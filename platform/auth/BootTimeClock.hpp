#pragma once

#include <chrono>

namespace platform::auth {

// Time since boot, suspend included. Setting the wall clock does not move it, and unlike the plain
// monotonic clock it keeps running while the machine sleeps, so a grace period cannot outlast a
// closed lid.
struct BootTimeClock {
    static std::chrono::nanoseconds now() noexcept;
};

} // namespace platform::auth
