#include "platform/logging/LogCenter.hpp"

#include "platform/redaction/Redaction.hpp"

namespace platform::logging {

LogCenter::LogCenter()
    : m_mask(defaultLevelMask)
    , m_writer([this] { run(); }) {}

LogCenter::~LogCenter() {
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
                nullptr};
    if (!synchronous && level != LogLevel::error) {
        enqueue(std::move(entry));
        return;
    }
    entry.done = std::make_shared<std::promise<void>>();
    auto written = entry.done->get_future();
    enqueue(std::move(entry));
    written.wait();
}

void LogCenter::flush() {
    Entry marker{std::nullopt, std::make_shared<std::promise<void>>()};
    auto flushed = marker.done->get_future();
    enqueue(std::move(marker));
    flushed.wait();
}

void LogCenter::enqueue(Entry entry) {
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back(std::move(entry));
    }
    m_queueChanged.notify_one();
}

void LogCenter::run() {
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_queueChanged.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty()) {
            break; // stopping with nothing left to write
        }
        Entry entry = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        {
            std::lock_guard sinksLock(m_sinksMutex);
            for (const auto& sink : m_sinks) {
                try {
                    if (entry.record) {
                        sink->write(*entry.record);
                    } else {
                        sink->flush();
                    }
                } catch (...) {
                    // A broken sink must not take the others, or the caller, down with it.
                }
            }
        }
        if (entry.done) {
            entry.done->set_value();
        }
        lock.lock();
    }
    std::lock_guard sinksLock(m_sinksMutex);
    for (const auto& sink : m_sinks) {
        try {
            sink->flush();
        } catch (...) {
        }
    }
}

} // namespace platform::logging
