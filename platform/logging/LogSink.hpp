#pragma once

#include "platform/logging/LogRecord.hpp"

namespace platform::logging {

// A destination of log records. LogCenter calls a sink from one thread at a time: its writer thread
// or, once the centre has stopped, the caller of a line.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogRecord& record) = 0;
    virtual void flush() {}
};

} // namespace platform::logging
