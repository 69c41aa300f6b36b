/*
 * Tests LogCenter's delivery rules by feeding it lines and reading back what its sinks received.
 * Level masks pick which levels pass, lines below error are queued for a writer thread, and error
 * lines (or lines logged with the synchronous flag) return only once written. The local sinks each
 * create one situation: GatedSink holds the writer thread inside write(), ThrowingSink fails every
 * write, and SelfLoggingSink logs back into its own centre. The last tests cover stop(): lines
 * logged after it, and lines from threads still logging while it runs.
 */
#include "platform/logging/CapturingSink.hpp"
#include "platform/logging/LogCenter.hpp"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

namespace {

using namespace platform::logging;

// Holds the writer thread inside write() until the test opens it.
class GatedSink final : public LogSink {
public:
    // Marks itself entered and wakes any waiter before blocking, so the test knows the writer
    // thread is stuck here; the text is recorded only after open().
    void write(const LogRecord& record) override {
        std::unique_lock lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        m_records.push_back(record.text);
    }
    // Returns once some write() has begun, so a line logged after this is known to queue behind
    // the blocked one.
    void waitUntilEntered() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Returns a copy taken under the mutex, because the writer thread may still be appending.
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

// The mask is a bit set: 7 holds bits 1, 2 and 4, which together pass info, warning and error.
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
    // Info and warning are only queued, so without flush() they might not have reached the sink
    // yet.
    log.flush();
    EXPECT_EQ(sink->texts(), (std::vector<std::string>{"info", "warning", "error"}));
}

TEST(LogCenter, MaskNeedNotBeContiguous) {
    auto sink = std::make_shared<CapturingSink>();
    LogCenter log;
    // The next test shows bit 1 passes error and bit 8 passes debug, so info, whose bit is not
    // set, is filtered out even though it sits between them.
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
    // Without this wait "first" might still be in the queue, and the test would not show lines
    // queuing behind a write in progress.
    sink->waitUntilEntered();
    log.log(LogLevel::warning, "second");
    std::atomic<bool> errorReturned{false};
    // The error call runs on its own thread because it waits until written, and the sink stays
    // closed until open() below.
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
    // The fourth argument asks for a synchronous write; there is no flush(), so the text being
    // present shows the call itself waited.
    log.log(LogLevel::info, "now", {}, true);
    EXPECT_EQ(sink->texts(), (std::vector<std::string>{"now"}));
}

TEST(LogCenter, KeepsSourceAndRedactsAddresses) {
    auto sink = std::make_shared<CapturingSink>();
    LogCenter log;
    log.addSink(sink);
    // An error line is written before log() returns, so the records can be read without flushing.
    log.log(LogLevel::error, "failed: http://u:p@host/get.php?password=x", {"Views/HomeView", "task()", 42});
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    // The user and password part and the query value are both replaced by ***, while the host and
    // path stay.
    EXPECT_EQ(records[0].text, "failed: http://***@host/get.php?password=***");
    EXPECT_EQ(records[0].source.file, "Views/HomeView");
    EXPECT_EQ(records[0].source.function, "task()");
    EXPECT_EQ(records[0].source.line, 42);
    EXPECT_EQ(records[0].level, LogLevel::error);
}

// The centre goes out of scope with up to 100 lines still queued; the count shows its destructor
// writes them all first.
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
    // Fails every write, to check that one sink's exception does not stop delivery to the sinks
    // after it.
    void write(const LogRecord&) override { throw std::runtime_error("disk full"); }
};

TEST(LogCenter, ABrokenSinkDoesNotStopTheOthers) {
    auto sink = std::make_shared<CapturingSink>();
    LogCenter log;
    log.addSink(std::make_shared<ThrowingSink>());
    // Added after the throwing sink, so it is reached only if the centre carries on past the
    // exception.
    log.addSink(sink);
    log.log(LogLevel::error, "still written");
    EXPECT_EQ(sink->texts(), (std::vector<std::string>{"still written"}));
}

// Writes down every call it receives, and logs into its own centre from the writer thread when
// asked to: on a write (about the line) or on a flush, as a sink reporting its own trouble would.
class SelfLoggingSink final : public LogSink {
public:
    // Chooses which calls log back into the centre and at what level, since error lines are waited
    // for and others are queued.
    struct Behaviour {
        bool onWrite = false;
        bool onFlush = false;
        LogLevel level = LogLevel::error;
    };

    // Keeps a reference to the centre, so the centre must outlive every call into this sink.
    SelfLoggingSink(LogCenter& log, Behaviour behaviour)
        : m_log(log)
        , m_behaviour(behaviour) {}

    void write(const LogRecord& record) override {
        note("write " + record.text);
        if (m_behaviour.onWrite) {
            m_log.log(m_behaviour.level, "sink saw " + record.text);
        }
    }
    void flush() override {
        note("flush");
        if (m_behaviour.onFlush) {
            m_log.log(m_behaviour.level, "sink flushed");
        }
    }
    std::vector<std::string> journal() {
        std::lock_guard lock(m_mutex);
        return m_journal;
    }
    // Keeps only write entries; substr(6) cuts off the six characters of "write ".
    std::vector<std::string> written() {
        std::vector<std::string> texts;
        for (const auto& call : journal()) {
            if (call.starts_with("write ")) {
                texts.push_back(call.substr(6));
            }
        }
        return texts;
    }

private:
    void note(std::string call) {
        std::lock_guard lock(m_mutex);
        m_journal.push_back(std::move(call));
    }

    LogCenter& m_log;
    Behaviour m_behaviour;
    std::mutex m_mutex;
    std::vector<std::string> m_journal;
};

// Each case logs "line", flushes and stops. A sink's own line is queued, never waited for on the
// writer thread; a line it logs while writing its own, or during the last flush, is dropped.
TEST(LogCenter, ASinkThatLogsIsNeitherWaitedForNorFedForEver) {
    // The expected texts the sink wrote, and the count the centre reports as dropped, after log,
    // flush and stop.
    struct Case {
        const char* name;
        SelfLoggingSink::Behaviour behaviour;
        LogLevel lineLevel;
        std::vector<std::string> written;
        std::uint64_t dropped;
    };
    // In the first case "line" is written, its write logs "sink saw line", which is queued and
    // then written; writing that logs "sink saw sink saw line" while the sink writes its own line,
    // so that one is dropped: two texts, one dropped.
    const Case cases[] = {
        {"an error on every write",
         {true, false, LogLevel::error},
         LogLevel::error,
         {"line", "sink saw line"},
         1},
        {"an info line on every write",
         {true, false, LogLevel::info},
         LogLevel::info,
         {"line", "sink saw line"},
         1},
        {"an error on every flush",
         {false, true, LogLevel::error},
         LogLevel::info,
         {"line", "sink flushed"},
         1},
        {"an error on every write and flush",
         {true, true, LogLevel::error},
         LogLevel::error,
         {"line", "sink saw line", "sink flushed"},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh centre and sink for each case, so neither the drop count nor the journal carries
        // over.
        LogCenter log;
        auto sink = std::make_shared<SelfLoggingSink>(log, c.behaviour);
        log.addSink(sink);
        log.log(c.lineLevel, "line");
        log.flush();
        log.stop();
        EXPECT_EQ(sink->written(), c.written);
        EXPECT_EQ(log.dropped(), c.dropped);
    }
}

// After stop() each line is written on the caller's thread and followed at once by a flush, as the
// journal shows, and nothing counts as dropped.
TEST(LogCenter, LinesLoggedAfterItStoppedAreWrittenAndFlushedByTheirCallers) {
    LogCenter log;
    auto sink = std::make_shared<SelfLoggingSink>(log, SelfLoggingSink::Behaviour{});
    log.addSink(sink);
    log.log(LogLevel::info, "before");
    log.stop();
    log.log(LogLevel::error, "late");
    log.log(LogLevel::info, "later");
    log.flush();
    log.stop();
    EXPECT_EQ(sink->journal(), (std::vector<std::string>{"write before", "flush", "write late", "flush",
                                                         "write later", "flush", "flush"}));
    EXPECT_EQ(log.dropped(), 0u);
}

TEST(LogCenter, EveryLineOfThreadsLoggingWhileItStopsIsWrittenOnce) {
    constexpr int threads = 4;
    constexpr int lines = 300;
    auto sink = std::make_shared<CapturingSink>();
    LogCenter log;
    log.addSink(sink);
    std::mutex mutex;
    std::condition_variable started;
    int running = 0;
    std::vector<std::thread> loggers;
    for (int t = 0; t < threads; ++t) {
        // Lines alternate between error, which waits, and info, which is queued, so both paths run
        // while stop() runs.
        loggers.emplace_back([&, t] {
            for (int i = 0; i < lines; ++i) {
                log.log(i % 2 ? LogLevel::error : LogLevel::info,
                        std::to_string(t) + "/" + std::to_string(i));
                // Signals after the first line only, so every thread is known to be logging before
                // stop() starts.
                if (i == 0) {
                    std::lock_guard lock(mutex);
                    ++running;
                    started.notify_all();
                }
            }
        });
    }
    {
        std::unique_lock lock(mutex);
        // Waits for all four threads, so stop() overlaps their logging instead of running before
        // it.
        started.wait(lock, [&] { return running == threads; });
    }
    log.stop();
    for (auto& logger : loggers) {
        logger.join();
    }
    const auto texts = sink->texts();
    EXPECT_EQ(texts.size(), std::size_t{threads * lines});
    // As many distinct texts as lines logged means no line was written twice.
    EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), std::size_t{threads * lines});
    // Each thread's lines in the order it logged them, whoever wrote them.
    std::vector<int> next(threads, 0);
    // Each text is "thread/index"; for example "2/5" must come right after "2/4" among thread 2's
    // lines.
    for (const auto& text : texts) {
        const auto slash = text.find('/');
        const int t = std::stoi(text.substr(0, slash));
        EXPECT_EQ(std::stoi(text.substr(slash + 1)), next[t]++) << text;
    }
    EXPECT_EQ(log.dropped(), 0u);
}

} // namespace
