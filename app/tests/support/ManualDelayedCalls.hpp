#pragma once

#include "app/Views/Home/DelayedCalls.hpp"

#include <chrono>
#include <functional>
#include <map>
#include <utility>

namespace testsupport {

// Delayed calls on a clock the test moves: advance() runs the calls that fall due, in the order of
// their due time and then of their posting.
class ManualDelayedCalls : public DelayedCalls {
public:
    struct Clock {
        std::chrono::milliseconds now{0};
        std::multimap<std::chrono::milliseconds, std::function<void()>> pending;
    };

    explicit ManualDelayedCalls(Clock& clock)
        : m_clock(clock) {}

    void post(std::chrono::milliseconds delay, std::function<void()> work) override {
        m_clock.pending.emplace(m_clock.now + delay, std::move(work));
    }

    static void advance(Clock& clock, std::chrono::milliseconds by) {
        const auto until = clock.now + by;
        while (!clock.pending.empty() && clock.pending.begin()->first <= until) {
            auto due = clock.pending.extract(clock.pending.begin());
            clock.now = due.key();
            due.mapped()();
        }
        clock.now = until;
    }

private:
    Clock& m_clock;
};

} // namespace testsupport
