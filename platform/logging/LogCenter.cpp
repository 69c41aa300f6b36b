#include "platform/logging/LogCenter.hpp"

#include "platform/redaction/Redaction.hpp"

namespace platform::logging {

LogCenter::LogCenter()
    : m_mask(defaultLevelMask)
    , m_writer([this] { run(); }) {}

LogCenter::~LogCenter() {
    stop();
    std::unique_lock lock(m_queueMutex);
    m_callersDone.wait(lock, [this] { return m_callersWriting == 0; });
}

void LogCenter::stop() {
    if (!m_writer.joinable()) {
        return;
    }
    {
        std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    m_writer.join();
}

void LogCenter::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(m_sinksMutex);
    m_sinks.push_back(std::move(sink));
}

void LogCenter::log(LogLevel level, std::string text, SourceLocation source, bool synchronous) {
    if (!allows(level)) {
        return;
    }
    Entry entry{LogRecord{level, redaction::redactAddresses(text), std::move(source),
                          std::chrono::system_clock::now()},
                nullptr, inSinks()};
    std::unique_lock lock(m_queueMutex);
    if (entry.fromSink) {
        // On the writer thread, which would wait on itself: the line is queued, never waited for. A
        // sink that logs whatever it writes would feed itself for ever, hence one level only.
        if (m_writerLeft || m_writingSinkLine) {
            ++m_dropped;
            return;
        }
        m_queue.push_back(std::move(entry));
        return;
    }
    if (m_writerLeft) {
        writeHere(lock, entry.record);
        return;
    }
    std::future<void> written;
    if (synchronous || level == LogLevel::error) {
        entry.done = std::make_shared<std::promise<void>>();
        written = entry.done->get_future();
    }
    m_queue.push_back(std::move(entry));
    lock.unlock();
    m_queueChanged.notify_one();
    if (written.valid()) {
        written.wait();
    }
}

void LogCenter::flush() {
    if (inSinks()) {
        return; // the writer is in the sinks already and flushes them in its turn
    }
    std::unique_lock lock(m_queueMutex);
    if (m_writerLeft) {
        writeHere(lock, std::nullopt);
        return;
    }
    Entry marker{std::nullopt, std::make_shared<std::promise<void>>()};
    auto flushed = marker.done->get_future();
    m_queue.push_back(std::move(marker));
    lock.unlock();
    m_queueChanged.notify_one();
    flushed.wait();
}

template <typename Call>
void LogCenter::callSinks(Call call) {
    std::lock_guard lock(m_sinksMutex);
    m_sinksHolder.store(std::this_thread::get_id());
    for (const auto& sink : m_sinks) {
        try {
            call(*sink);
        } catch (...) {
            // A broken sink must not take the others, or the caller, down with it.
        }
    }
    m_sinksHolder.store(std::thread::id());
}

bool LogCenter::inSinks() const noexcept {
    return m_sinksHolder.load() == std::this_thread::get_id();
}

void LogCenter::writeHere(std::unique_lock<std::mutex>& queueLock, const std::optional<LogRecord>& record) {
    ++m_callersWriting;
    queueLock.unlock();
    callSinks([&](LogSink& sink) {
        if (record) {
            sink.write(*record);
        }
        sink.flush(); // nothing else will flush it
    });
    queueLock.lock();
    if (--m_callersWriting == 0) {
        m_callersDone.notify_all();
    }
}

void LogCenter::run() {
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_queueChanged.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty()) {
            m_writerLeft = true; // stopping with nothing left to write; callers write from now on
            break;
        }
        Entry entry = std::move(m_queue.front());
        m_queue.pop_front();
        m_writingSinkLine = entry.fromSink;
        lock.unlock();
        callSinks([&](LogSink& sink) {
            if (entry.record) {
                sink.write(*entry.record);
            } else {
                sink.flush();
            }
        });
        if (entry.done) {
            entry.done->set_value();
        }
        lock.lock();
    }
    lock.unlock();
    callSinks([](LogSink& sink) { sink.flush(); });
}

} // namespace platform::logging
