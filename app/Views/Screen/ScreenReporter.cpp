/*
 * Forwards a screen's failures and messages to the log centre and error reporter. It holds both by
 * reference, so they must outlive it. report and capture go only to the error reporter. log and
 * both message overloads hand the log centre a line with its file, function and line. quoted
 * formats names and ids for prefixes.
 */
#include "app/Views/Screen/ScreenReporter.hpp"

#include "platform/crash/CapturedError.hpp"

ScreenReporter::ScreenReporter(platform::logging::LogCenter& log,
                               const platform::logging::ErrorReporter& errorReporter)
    : m_log(log)
    , m_errorReporter(errorReporter) {}

void ScreenReporter::report(const std::exception_ptr& error, std::string_view prefix,
                            std::string_view function, std::string_view file, int line) const {
    m_errorReporter.report(error, prefix, function, file, line);
}

void ScreenReporter::capture(const std::exception_ptr& error) const {
    m_errorReporter.capture(error);
}

void ScreenReporter::log(const std::exception_ptr& error, std::string_view prefix, std::string_view function,
                         std::string_view file, int line) const {
    // The log centre redacts addresses in every text, as the reporter does for its own line.
    const auto captured = platform::crash::CapturedError::from(error);
    // As in the fallback line, the prefix runs straight into the description, so a prefix carries
    // its own trailing separator.
    m_log.log(platform::logging::LogLevel::error, std::string(prefix) + captured.description,
              platform::logging::SourceLocation{std::string(file), std::string(function), line});
}

void ScreenReporter::message(std::string text, std::string_view function, std::string_view file,
                             int line) const {
    // A message without a level is written at error level.
    message(platform::logging::LogLevel::error, std::move(text), function, file, line);
}

void ScreenReporter::message(platform::logging::LogLevel level, std::string text, std::string_view function,
                             std::string_view file, int line) const {
    m_log.log(level, std::move(text),
              platform::logging::SourceLocation{std::string(file), std::string(function), line});
}

std::string ScreenReporter::quoted(const QString& text) {
    // Nothing inside is escaped, so a name that contains double quotes keeps them as they are.
    return '"' + text.toStdString() + '"';
}

std::string ScreenReporter::quoted(const QUuid& id) {
    // The id comes out brace-less and upper case, such as "0A1B2C3D-0000-4000-8000-00AABBCCDDEE"
    // with its quotes.
    return quoted(id.toString(QUuid::WithoutBraces).toUpper());
}
