#pragma once

#include "platform/notifications/DelayScheduler.hpp"

#include <QPointer>
#include <vector>

namespace platform::notifications {

// The double: keeps scheduled actions until the test runs them.
class ManualDelayScheduler final : public DelayScheduler {
public:
    struct Scheduled {
        std::chrono::milliseconds delay;
        QPointer<QObject> context;
        std::function<void()> action;
    };

    void schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) override;

    const std::vector<Scheduled>& scheduled() const noexcept { return m_scheduled; }
    // Runs and forgets every scheduled action whose context still exists.
    void runAll();

private:
    std::vector<Scheduled> m_scheduled;
};

} // namespace platform::notifications
