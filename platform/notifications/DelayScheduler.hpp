#pragma once

#include <QObject>
#include <chrono>
#include <functional>

namespace platform::notifications {

// Runs a callable after a delay on the context's thread, unless the context is gone by then.
class DelayScheduler {
public:
    virtual ~DelayScheduler() = default;
    virtual void schedule(std::chrono::milliseconds delay, QObject* context,
                          std::function<void()> action) = 0;
};

} // namespace platform::notifications
