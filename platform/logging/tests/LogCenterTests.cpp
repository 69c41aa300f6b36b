#include "platform/logging/CapturingSink.hpp"
#include "platform/logging/LogCenter.hpp"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using namespace platform::logging;

// Holds the writer thread inside write() until the test opens it.
class GatedSink final : public LogSink {
public:
    void write(const LogRecord& record) override {
        std::unique_lock lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        m_records.push_back(record.text);
    }
    void waitUntilEntered() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    std::vector<std::string> records() {
        std::lock_guard lock(m_mutex);
        return m_records;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
    std::vector<std::string> m_records;
};

TEST(LogCenter, MaskSevenWritesErrorWarningAndInfoOnly) {
    auto sink = std::make_shared<CapturingSink>();
    LogCenter log;
    log.setLevelMask(7);
    log.addSink(sink);
    log.log(LogLevel::verbose, "verbose");
    log.log(LogLevel::debug, "debug");
    log.log(LogLevel::info, "info");
    log.log(LogLevel::warning, "warning");
    log.log(LogLevel::error, "error");
    log.flush();
    EXPECT_EQ(sink->texts(), (std::vector<std::string>{"info", "warning", "error"}));
}

TEST(LogCenter, MaskNeedNotBeContiguous) {
    auto sink = std::make_shared<CapturingSink>();
    LogCenter log;
    log.setLevelMask(1 | 8);
    log.addSink(sink);
    log.log(LogLevel::info, "info");
    log.log(LogLevel::debug, "debug");
    log.log(LogLevel::error, "error");
    log.flush();
    EXPECT_EQ(sink->texts(), (std::vector<std::string>{"debug", "error"}));
}

TEST(LogCenter, InfoIsQueuedAndErrorWaitsUntilWrittenInOrder) {
    auto sink = std::make_shared<GatedSink>();
    LogCenter log;
    log.addSink(sink);
    log.log(LogLevel::info, "first"); // returns although the sink cannot write yet
    sink->waitUntilEntered();
    log.log(LogLevel::warning, "second");
    std::atomic<bool> errorReturned{false};
    std::thread errorThread([&] {
        log.log(LogLevel::error, "third");
        errorReturned = true;
    });
    sink->open();
    errorThread.join();
    ASSERT_TRUE(errorReturned);
    // Returned means written, after everything logged before it.
    EXPECT_EQ(sink->records(), (std::vector<std::string>{"first", "second", "third"}));
}

TEST(LogCenter, SynchronousFlagWaitsBelowErrorToo) {
    auto sink = std::make_shared<CapturingSink>();
    LogCenter log;
    log.addSink(sink);
    log.log(LogLevel::info, "now", {}, true);
    EXPECT_EQ(sink->texts(), (std::vector<std::string>{"now"}));
}

TEST(LogCenter, KeepsSourceAndRedactsAddresses) {
    auto sink = std::make_shared<CapturingSink>();
    LogCenter log;
    log.addSink(sink);
    log.log(LogLevel::error, "failed: http://u:p@host/get.php?password=x", {"Views/HomeView", "task()", 42});
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "failed: http://***@host/get.php?password=***");
    EXPECT_EQ(records[0].source.file, "Views/HomeView");
    EXPECT_EQ(records[0].source.function, "task()");
    EXPECT_EQ(records[0].source.line, 42);
    EXPECT_EQ(records[0].level, LogLevel::error);
}

TEST(LogCenter, QueuedMessagesAreWrittenBeforeDestruction) {
    auto sink = std::make_shared<CapturingSink>();
    {
        LogCenter log;
        log.addSink(sink);
        for (int i = 0; i < 100; ++i) {
            log.log(LogLevel::info, std::to_string(i));
        }
    }
    EXPECT_EQ(sink->texts().size(), 100u);
}

class ThrowingSink final : public LogSink {
public:
    void write(const LogRecord&) override { throw std::runtime_error("disk full"); }
};

TEST(LogCenter, ABrokenSinkDoesNotStopTheOthers) {
    auto sink = std::make_shared<CapturingSink>();
    LogCenter log;
    log.addSink(std::make_shared<ThrowingSink>());
    log.addSink(sink);
    log.log(LogLevel::error, "still written");
    EXPECT_EQ(sink->texts(), (std::vector<std::string>{"still written"}));
}

} // namespace
