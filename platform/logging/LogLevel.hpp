#pragma once

#include <string_view>

namespace platform::logging {

// Levels are bits so that a mask picks any set of them (7 = error, warning and info).
enum class LogLevel : unsigned {
    error = 1,
    warning = 2,
    info = 4,
    debug = 8,
    verbose = 16,
};

inline constexpr unsigned defaultLevelMask = 7;

constexpr bool maskAllows(unsigned mask, LogLevel level) noexcept {
    return (mask & static_cast<unsigned>(level)) != 0;
}

constexpr std::string_view levelName(LogLevel level) noexcept {
    switch (level) {
    case LogLevel::error:
        return "error";
    case LogLevel::warning:
        return "warning";
    case LogLevel::info:
        return "info";
    case LogLevel::debug:
        return "debug";
    case LogLevel::verbose:
        return "verbose";
    }
    return "unknown";
}

} // namespace platform::logging
