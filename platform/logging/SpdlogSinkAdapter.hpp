#pragma once

#include "platform/logging/LogSink.hpp"

#include <memory>
#include <spdlog/sinks/sink.h>

namespace platform::logging {

// Writes log records into an spdlog sink (the rolling file, the system log). The source file,
// line and function follow the text in brackets, so that a line found in a support request
// points at its origin.
class SpdlogSinkAdapter final : public LogSink {
public:
    explicit SpdlogSinkAdapter(std::shared_ptr<spdlog::sinks::sink> sink);

    void write(const LogRecord& record) override;
    void flush() override;

    const std::shared_ptr<spdlog::sinks::sink>& sink() const noexcept { return m_sink; }

    static std::string payloadOf(const LogRecord& record);

private:
    std::shared_ptr<spdlog::sinks::sink> m_sink;
};

} // namespace platform::logging
