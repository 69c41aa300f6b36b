#pragma once

#include "platform/logging/LogRecord.hpp"

namespace platform::logging {

// A destination of log records. LogCenter calls a sink from its writer thread only.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogRecord& record) = 0;
    virtual void flush() {}
};

} // namespace platform::logging
