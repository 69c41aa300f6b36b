#pragma once

#include <chrono>
#include <functional>

// Work posted to the main thread's queue to run after a delay. The app uses timers; tests move a
// clock by hand.
class DelayedCalls {
public:
    virtual ~DelayedCalls() = default;
    virtual void post(std::chrono::milliseconds delay, std::function<void()> work) = 0;
};
