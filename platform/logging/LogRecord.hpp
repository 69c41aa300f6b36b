#pragma once

#include "platform/logging/LogLevel.hpp"

#include <chrono>
#include <string>

namespace platform::logging {

// Where a message comes from: the source file as a path inside its package without extension
// ("Views/HomeView"), the function ("init()") and the line.
struct SourceLocation {
    std::string file;
    std::string function;
    int line = 0;
};

struct LogRecord {
    LogLevel level = LogLevel::info;
    std::string text;
    SourceLocation source;
    std::chrono::system_clock::time_point time;
};

} // namespace platform::logging
