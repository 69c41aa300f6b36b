#pragma once

#include "platform/crash/CapturedError.hpp"
#include "platform/crash/CrashReporterOptions.hpp"

namespace platform::crash {

// The crash-report client: started once, then receives caught errors from any thread.
class CrashReporter {
public:
    virtual ~CrashReporter() = default;

    // Starts the client; only the first call counts. Returns whether this call started it.
    virtual bool start(const CrashReporterOptions& options) = 0;
    virtual void capture(const CapturedError& error) = 0;
};

} // namespace platform::crash
