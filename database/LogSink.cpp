#include "database/LogSink.hpp"

#include <string>
#include <syslog.h>

namespace TVKDB {

// Returns a sink that maps each log level to its syslog priority.
LogSink systemLogSink() {
    return [](LogLevel level, std::string_view message) {
        int priority = LOG_INFO;
        switch (level) {
        case LogLevel::error:
            priority = LOG_ERR;
            break;
        case LogLevel::warning:
            priority = LOG_WARNING;
            break;
        case LogLevel::info:
            priority = LOG_INFO;
            break;
        case LogLevel::debug:
            priority = LOG_DEBUG;
            break;
        }
        // Copied because a string_view need not be null-terminated.
        std::string text(message);
        // Passing the message through "%s" keeps its text from being read as a format string.
        syslog(LOG_USER | priority, "SQL: %s", text.c_str());
    };
}

} // namespace TVKDB
