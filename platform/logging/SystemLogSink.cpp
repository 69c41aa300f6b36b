/*
 * Builds a LogSink that forwards records through SpdlogSinkAdapter to spdlog's thread-safe syslog
 * sink, tagged with the identifier and the process id.
 */
#include "platform/logging/SystemLogSink.hpp"

#include "platform/logging/SpdlogSinkAdapter.hpp"

#include <spdlog/sinks/syslog_sink.h>
#include <syslog.h>

namespace platform::logging {

std::shared_ptr<LogSink> makeSystemLogSink(const std::string& identifier) {
    return std::make_shared<SpdlogSinkAdapter>(
        std::make_shared<spdlog::sinks::syslog_sink_mt>(identifier, LOG_PID, LOG_USER, false));
}

} // namespace platform::logging
