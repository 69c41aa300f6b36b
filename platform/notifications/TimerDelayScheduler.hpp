/*
 * DelayScheduler backed by real Qt timers, unlike the manually run test double.
 */
#pragma once

#include "platform/notifications/DelayScheduler.hpp"

namespace platform::notifications {

class TimerDelayScheduler final : public DelayScheduler {
public:
    void schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) override;
};

} // namespace platform::notifications
