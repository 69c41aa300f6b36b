#pragma once

#include "app/Views/Home/DelayedCalls.hpp"

#include <QObject>
#include <QPointer>

// Delayed calls on single-shot timers; a call whose context object is gone does not run.
class TimerDelayedCalls : public DelayedCalls {
public:
    explicit TimerDelayedCalls(QObject* context)
        : m_context(context) {}

    void post(std::chrono::milliseconds delay, std::function<void()> work) override;

private:
    QPointer<QObject> m_context;
};
