#pragma once

#include "platform/cache/JsonCache.hpp"

#include <chrono>

namespace platform::cache::testing {

// A clock that moves only when a test moves it.
class ManualClock {
public:
    using TimePoint = Expiry::TimePoint;

    explicit ManualClock(TimePoint start = TimePoint(std::chrono::seconds(1'700'000'000)))
        : m_now(start) {}

    TimePoint now() const noexcept { return m_now; }
    void advance(std::chrono::milliseconds span) noexcept { m_now += span; }
    void set(TimePoint point) noexcept { m_now = point; }

    // The clock to hand to a cache; it must not outlive this object.
    JsonCache::Clock function() {
        return [this] {
            return m_now;
        };
    }

private:
    TimePoint m_now;
};

} // namespace platform::cache::testing
