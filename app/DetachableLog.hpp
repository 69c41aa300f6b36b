#pragma once

#include "database/LogSink.hpp"
#include "platform/logging/LogCenter.hpp"

#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

// Hands the database a log sink and a trace handler that forward to the app's logger while this
// object lives. The process-wide database keeps them, and its writer thread logs, for as long as the
// process runs, which is longer than the app's logger when a start-up fails: once this object is
// destroyed they drop what they receive. Thread-safe.
class DetachableLog {
public:
    explicit DetachableLog(platform::logging::LogCenter& log);
    // Waits for a message being forwarded; later ones are dropped.
    ~DetachableLog();
    DetachableLog(const DetachableLog&) = delete;
    DetachableLog& operator=(const DetachableLog&) = delete;

    TVKDB::LogSink databaseLog() const;
    std::function<void(std::string_view sql)> traceHandler() const;

private:
    struct Target {
        std::mutex mutex;
        platform::logging::LogCenter* log = nullptr;
    };
    std::shared_ptr<Target> m_target;
};
