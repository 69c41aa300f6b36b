#include "platform/auth/BootTimeClock.hpp"

#include <ctime>

namespace platform::auth {

std::chrono::nanoseconds BootTimeClock::now() noexcept {
    timespec time{};
    if (::clock_gettime(CLOCK_BOOTTIME, &time) != 0) {
        // Older kernels: the monotonic clock, which at least ignores the wall clock.
        ::clock_gettime(CLOCK_MONOTONIC, &time);
    }
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

} // namespace platform::auth
