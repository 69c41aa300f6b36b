/*
 * Forwards database messages and SQL traces to the app's LogCenter through a shared Target whose
 * pointer the destructor clears under its mutex. Each handed-out function holds the Target by
 * shared_ptr, so the Target stays valid after this object goes. Each function checks the pointer
 * under the same lock before logging.
 */
#include "app/DetachableLog.hpp"

#include <string>

using platform::logging::LogLevel;
using platform::logging::SourceLocation;

namespace {

LogLevel logLevelOf(TVKDB::LogLevel level) {
    switch (level) {
    case TVKDB::LogLevel::error:
        return LogLevel::error;
    case TVKDB::LogLevel::warning:
        return LogLevel::warning;
    case TVKDB::LogLevel::info:
        return LogLevel::info;
    case TVKDB::LogLevel::debug:
        return LogLevel::debug;
    }
    // Reached only for a level outside the four cases, which then logs as info.
    return LogLevel::info;
}

} // namespace

DetachableLog::DetachableLog(platform::logging::LogCenter& log)
    : m_target(std::make_shared<Target>()) {
    m_target->log = &log;
}

DetachableLog::~DetachableLog() {
    const std::lock_guard lock(m_target->mutex);
    m_target->log = nullptr;
}

TVKDB::LogSink DetachableLog::databaseLog() const {
    return [target = m_target](TVKDB::LogLevel level, std::string_view text) {
        const std::lock_guard lock(target->mutex);
        if (target->log) {
            target->log->log(logLevelOf(level), std::string(text), SourceLocation{"SQL", "", 0});
        }
    };
}

std::function<void(std::string_view)> DetachableLog::traceHandler() const {
    return [target = m_target](std::string_view sql) {
        const std::lock_guard lock(target->mutex);
        if (target->log) {
            target->log->log(LogLevel::info, std::string(sql), SourceLocation{"SQL", "trace", 0});
        }
    };
}
