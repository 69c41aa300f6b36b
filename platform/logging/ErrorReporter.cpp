/*
 * Reports a caught exception, given as an exception_ptr or as a std::exception, by turning it into
 * a CapturedError and passing it to one private report(). That report() redacts addresses in the
 * description, sends it to the crash reporter and then logs one error-level line made of the
 * prefix and the redacted description, with the source location. capture() sends only the redacted
 * crash report and logs nothing.
 */
#include "platform/logging/ErrorReporter.hpp"

#include "platform/redaction/Redaction.hpp"

namespace platform::logging {

ErrorReporter::ErrorReporter(LogCenter& log, crash::CrashReporter& crashReporter)
    : m_log(log)
    , m_crashReporter(crashReporter) {}

void ErrorReporter::report(const std::exception_ptr& error, std::string_view prefix,
                           std::string_view function, std::string_view file, int line) const {
    report(crash::CapturedError::from(error), prefix, function, file, line);
}

void ErrorReporter::report(const std::exception& error, std::string_view prefix, std::string_view function,
                           std::string_view file, int line) const {
    report(crash::CapturedError::from(error), prefix, function, file, line);
}

void ErrorReporter::capture(const std::exception_ptr& error) const {
    const auto captured = crash::CapturedError::from(error);
    m_crashReporter.capture({captured.type, redaction::redactAddresses(captured.description)});
}

void ErrorReporter::report(const crash::CapturedError& error, std::string_view prefix,
                           std::string_view function, std::string_view file, int line) const {
    // The crash report is sent before the line is logged. Error lines are waited for, so both have
    // happened when report() returns.
    const crash::CapturedError redacted{error.type, redaction::redactAddresses(error.description)};
    m_crashReporter.capture(redacted);
    m_log.log(LogLevel::error, std::string(prefix) + redacted.description,
              SourceLocation{std::string(file), std::string(function), line});
}

} // namespace platform::logging
