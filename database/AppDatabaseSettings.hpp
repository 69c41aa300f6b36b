#pragma once

#include "database/LogSink.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TVKDB {

// What the app hands the database at start-up. Nothing here reads the process environment itself.
struct AppDatabaseSettings {
    // The app's data folder (the container folder); the database lives in its subfolder "Database".
    // Empty: there is no container, and opening fails with "cannot obtain base directory path".
    std::filesystem::path baseDirectory;
    // The process's launch arguments; one that equals "-reset" removes the database folder first.
    std::vector<std::string> launchArguments;
    // The value of the environment variable SQL_TRACE when the process has it (an empty value counts).
    std::optional<std::string> sqlTrace;
    // Receives the SQL text of each statement when the trace is on (never the bound values). The
    // default discards it. Called from every connection's thread: it must be thread-safe.
    std::function<void(std::string_view sql)> traceHandler;
    // The database's own log messages ("database stored at ..."). The migration's outcome arrives on the
    // writer's own thread: it must be thread-safe.
    LogSink log = systemLogSink();

    bool resetRequested() const;
    bool traceRequested() const { return sqlTrace.has_value(); }
};

} // namespace TVKDB
