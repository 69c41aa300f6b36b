#pragma once

#include "platform/crash/CrashReporter.hpp"
#include "platform/logging/LogCenter.hpp"

#include <exception>
#include <string_view>

namespace platform::logging {

// The one way a caught error is reported: it goes to the crash reporter, then a single
// error-level line is written: the prefix followed by the error's description, with the source
// file, function and line. Thread-safe.
class ErrorReporter {
public:
    ErrorReporter(LogCenter& log, crash::CrashReporter& crashReporter);

    void report(const std::exception_ptr& error, std::string_view prefix, std::string_view function,
                std::string_view file, int line) const;
    void report(const std::exception& error, std::string_view prefix, std::string_view function,
                std::string_view file, int line) const;
    // The crash report alone, for a caller that has something to do before the line, which it then
    // writes itself.
    void capture(const std::exception_ptr& error) const;

private:
    void report(const crash::CapturedError& error, std::string_view prefix, std::string_view function,
                std::string_view file, int line) const;

    LogCenter& m_log;
    crash::CrashReporter& m_crashReporter;
};

} // namespace platform::logging
