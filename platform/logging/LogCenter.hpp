#pragma once

#include "platform/logging/LogRecord.hpp"
#include "platform/logging/LogSink.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform::logging {

// The process's logging framework: a level mask, a set of sinks and one writer thread.
// Messages below error are queued and written in order on the writer thread; errors (and any
// message asked to be synchronous) are queued too but the caller waits until they are written,
// so nothing is lost when the process dies right after. Every text passes the address redaction.
// Thread-safe: any thread may log, add sinks or flush.
class LogCenter {
public:
    LogCenter();
    ~LogCenter();
    LogCenter(const LogCenter&) = delete;
    LogCenter& operator=(const LogCenter&) = delete;

    void setLevelMask(unsigned mask) noexcept { m_mask.store(mask); }
    unsigned levelMask() const noexcept { return m_mask.load(); }
    bool allows(LogLevel level) const noexcept { return maskAllows(m_mask.load(), level); }

    void addSink(std::shared_ptr<LogSink> sink);

    // Writes the message when the mask allows its level; `synchronous` forces waiting for the
    // write below error level.
    void log(LogLevel level, std::string text, SourceLocation source = {}, bool synchronous = false);

    // Returns once everything logged before the call is written and the sinks are flushed.
    void flush();

private:
    struct Entry {
        std::optional<LogRecord> record; // none: a flush marker
        std::shared_ptr<std::promise<void>> done;
    };

    void enqueue(Entry entry);
    void run();

    std::atomic<unsigned> m_mask;
    std::mutex m_sinksMutex;
    std::vector<std::shared_ptr<LogSink>> m_sinks;

    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<Entry> m_queue;
    bool m_stopping = false;
    std::thread m_writer;
};

} // namespace platform::logging
