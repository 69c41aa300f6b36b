#pragma once

#include "platform/crash/CrashReporter.hpp"

#include <functional>
#include <mutex>
#include <vector>

namespace platform::crash {

// The double: remembers the options it was started with and every captured error.
class RecordingCrashReporter final : public CrashReporter {
public:
    bool start(const CrashReporterOptions& options) override;
    void capture(const CapturedError& error) override;

    std::vector<CrashReporterOptions> starts() const;
    std::vector<CapturedError> captured() const;
    // Called on every start and capture, for tests that check the order of start-up steps.
    void setObserver(std::function<void(const char* event)> observer);

private:
    mutable std::mutex m_mutex;
    std::vector<CrashReporterOptions> m_starts;
    std::vector<CapturedError> m_captured;
    std::function<void(const char*)> m_observer;
};

} // namespace platform::crash
