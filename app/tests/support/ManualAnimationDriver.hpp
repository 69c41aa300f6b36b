#pragma once

#include <QAnimationDriver>
#include <chrono>

namespace testsupport {

// Runs the thread's Qt animations on a clock the test moves, so that a test sees the frames of an
// animation whatever the machine's speed. Installed for as long as it lives.
class ManualAnimationDriver : public QAnimationDriver {
public:
    ManualAnimationDriver() { install(); }
    ~ManualAnimationDriver() override { uninstall(); }

    ManualAnimationDriver(const ManualAnimationDriver&) = delete;
    ManualAnimationDriver& operator=(const ManualAnimationDriver&) = delete;

    qint64 elapsed() const override { return m_elapsed.count(); }

    // Moves the clock on and runs the animations' frame for the new time.
    void advanceBy(std::chrono::milliseconds step) {
        m_elapsed += step;
        advance();
    }

protected:
    // The timer reads the time since the driver started.
    void start() override {
        m_elapsed = {};
        QAnimationDriver::start();
    }

private:
    std::chrono::milliseconds m_elapsed{0};
};

} // namespace testsupport
