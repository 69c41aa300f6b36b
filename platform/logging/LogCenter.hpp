#pragma once

#include "platform/logging/LogRecord.hpp"
#include "platform/logging/LogSink.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdint>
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
//
// Nobody waits for a line that the writer thread cannot write. Once the centre has stopped, a
// caller writes its line to the sinks itself. A sink that logs is not waited for: its line is
// queued behind the one being written, and a line logged while writing such a line, or while the
// sinks are flushed for the last time, is dropped and counted.
//
// Thread-safe: any thread may log, add sinks or flush. stop() and the destructor belong to the
// owner, and never to a sink.
class LogCenter {
public:
    LogCenter();
    // Stops the centre, then waits for the callers that write their lines themselves.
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

    // Writes what is queued, flushes the sinks and ends the writer thread. Later lines are written
    // by their callers, and flushed at once. Calling it again does nothing.
    void stop();

    // Lines that a sink logged and that could not be written (see above).
    std::uint64_t dropped() const noexcept { return m_dropped.load(); }

private:
    struct Entry {
        std::optional<LogRecord> record; // none: a flush marker
        std::shared_ptr<std::promise<void>> done;
        bool fromSink = false;
    };

    // Calls every sink while holding the sinks' lock, and marks this thread as the one in them.
    template <typename Call>
    void callSinks(Call call);
    bool inSinks() const noexcept;
    // Once stopped: writes the record (none: nothing) and flushes the sinks on the caller's thread.
    void writeHere(std::unique_lock<std::mutex>& queueLock, const std::optional<LogRecord>& record);
    void run();

    std::atomic<unsigned> m_mask;
    std::atomic<std::uint64_t> m_dropped{0};

    std::mutex m_sinksMutex;
    std::vector<std::shared_ptr<LogSink>> m_sinks;
    // The thread that holds m_sinksMutex; only that thread can find its own id here.
    std::atomic<std::thread::id> m_sinksHolder;

    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<Entry> m_queue;
    bool m_stopping = false;
    bool m_writerLeft = false;
    bool m_writingSinkLine = false;
    int m_callersWriting = 0;
    std::condition_variable m_callersDone;
    std::thread m_writer;
};

} // namespace platform::logging
