#pragma once

#include "platform/logging/LogSink.hpp"

#include <mutex>
#include <vector>

namespace platform::logging {

// Keeps every record it receives; the double through which tests read what was logged.
class CapturingSink final : public LogSink {
public:
    void write(const LogRecord& record) override;
    std::vector<LogRecord> records() const;
    std::vector<std::string> texts() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogRecord> m_records;
};

} // namespace platform::logging
