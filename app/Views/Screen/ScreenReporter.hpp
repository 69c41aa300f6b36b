#pragma once

#include "platform/logging/ErrorReporter.hpp"
#include "platform/logging/LogCenter.hpp"

#include <QString>
#include <QUuid>
#include <exception>
#include <string>
#include <string_view>

// How a screen tells of a caught failure: report() sends the error to the crash reporter and then
// writes one error-level line, the prefix followed by the error's description, with the source file
// ("Views/Channels/ChannelsView"), the function and the line; log() writes the same line without the
// crash report. Prefixes mark the item by its name or id in double quotes (quoted()). Thread-safe.
class ScreenReporter {
public:
    ScreenReporter(platform::logging::LogCenter& log, const platform::logging::ErrorReporter& errorReporter);

    void report(const std::exception_ptr& error, std::string_view prefix, std::string_view function,
                std::string_view file, int line) const;
    void log(const std::exception_ptr& error, std::string_view prefix, std::string_view function,
             std::string_view file, int line) const;
    // The crash report alone; log() writes the line afterwards.
    void capture(const std::exception_ptr& error) const;

    // One error-level line of the given text, for a failure that is no caught error.
    void message(std::string text, std::string_view function, std::string_view file, int line) const;
    // One line of the given text at that level (the log's level mask decides whether it is written).
    void message(platform::logging::LogLevel level, std::string text, std::string_view function,
                 std::string_view file, int line) const;

    // The text between double quotes.
    static std::string quoted(const QString& text);
    // The id as upper-case UUID text between double quotes.
    static std::string quoted(const QUuid& id);

private:
    platform::logging::LogCenter& m_log;
    const platform::logging::ErrorReporter& m_errorReporter;
};
