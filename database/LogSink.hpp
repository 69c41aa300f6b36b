#pragma once

#include <functional>
#include <string_view>

namespace TVKDB {

enum class LogLevel { error, warning, info, debug };

// Where the database's own log messages go (category "SQL"). The default writes to syslog(3); the app
// routes them into its own logger.
using LogSink = std::function<void(LogLevel level, std::string_view message)>;

LogSink systemLogSink();

} // namespace TVKDB
