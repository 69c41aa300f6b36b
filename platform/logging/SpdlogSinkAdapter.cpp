/*
 * Adapts a LogRecord to an spdlog sink. It maps the level to spdlog's levels, appends the source
 * location to the text and passes the record's own time, so the file shows when the line was
 * logged rather than when it was written.
 */
#include "platform/logging/SpdlogSinkAdapter.hpp"

#include <fmt/format.h>
#include <spdlog/details/log_msg.h>

namespace platform::logging {
namespace {

// verbose maps to spdlog's trace. A value outside the enum falls through to info.
spdlog::level::level_enum spdlogLevel(LogLevel level) {
    switch (level) {
    case LogLevel::error:
        return spdlog::level::err;
    case LogLevel::warning:
        return spdlog::level::warn;
    case LogLevel::info:
        return spdlog::level::info;
    case LogLevel::debug:
        return spdlog::level::debug;
    case LogLevel::verbose:
        return spdlog::level::trace;
    }
    return spdlog::level::info;
}

} // namespace

SpdlogSinkAdapter::SpdlogSinkAdapter(std::shared_ptr<spdlog::sinks::sink> sink)
    : m_sink(std::move(sink)) {}

std::string SpdlogSinkAdapter::payloadOf(const LogRecord& record) {
    const auto& source = record.source;
    if (source.file.empty() && source.function.empty()) {
        return record.text;
    }
    std::string origin = source.file;
    if (source.line > 0) {
        origin += fmt::format(":{}", source.line);
    }
    if (!source.function.empty()) {
        origin += (origin.empty() ? "" : " ") + source.function;
    }
    return fmt::format("{} [{}]", record.text, origin);
}

void SpdlogSinkAdapter::write(const LogRecord& record) {
    const auto payload = payloadOf(record);
    // The source_loc is left empty because the location is already in the payload; the logger name
    // is fixed.
    const spdlog::details::log_msg message(record.time, spdlog::source_loc{}, "taloven",
                                           spdlogLevel(record.level), payload);
    m_sink->log(message);
}

void SpdlogSinkAdapter::flush() {
    m_sink->flush();
}

} // namespace platform::logging
