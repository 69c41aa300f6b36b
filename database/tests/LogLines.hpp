#pragma once

#include "database/LogSink.hpp"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace TVKDB::testing {

// Collects the lines a database logs as "error: …" or "info: …". Thread-safe: the migration completion
// logs from the writer's own thread.
struct LogLines {
    std::mutex mutex;
    std::vector<std::string> lines;

    LogSink sink() {
        return [this](LogLevel level, std::string_view text) {
            std::lock_guard lock(mutex);
            lines.push_back((level == LogLevel::error ? "error: " : "info: ") + std::string(text));
        };
    }
    std::vector<std::string> snapshot() {
        std::lock_guard lock(mutex);
        return lines;
    }
};

} // namespace TVKDB::testing
