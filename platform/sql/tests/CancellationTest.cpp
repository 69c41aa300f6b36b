/*
 * Tests read cancellation on both writer kinds. A token cancelled before the read, while its query
 * runs, or inside the closure after the query must end the read with ReadCancelled. The single
 * reader connection must then serve the next read with the same cached statement. Started is set
 * from an SQL trace hook that each opened connection installs through a setup step, which tells
 * the test the counting query has begun. Further tests check that token copies share one state,
 * that a default token ignores cancel, and that a genuine query failure stays a DatabaseError.
 */
#include "platform/sql/Cancellation.hpp"

#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/DatabasePool.hpp"
#include "platform/sql/DatabaseQueue.hpp"
#include "platform/sql/ReadCancelled.hpp"
#include "platform/sql/tests/TemporaryFolder.hpp"

#include <chrono>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform::sql {
namespace {

// A deadlock must fail the test rather than hang it; no test waits this long when the code is right.
constexpr auto deadlockGuard = std::chrono::seconds(60);

// Counts to the bound one row at a time: with a bound of 10^12 it ends only when interrupted.
constexpr std::string_view countingSql =
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) SELECT COUNT(*) FROM n";
// Counting to 10^12 one row at a time does not finish by itself; only an interruption ends it.
constexpr std::int64_t endless = 1'000'000'000'000;

// Set once by the connection's thread when the counting query starts; waited for by the test.
class Started {
public:
    // The fixture's flag outlives each loop case, so every case clears it first.
    void reset() {
        std::lock_guard lock(m_mutex);
        m_set = false;
    }
    void set() {
        std::lock_guard lock(m_mutex);
        m_set = true;
        m_changed.notify_all();
    }
    bool wait() {
        std::unique_lock lock(m_mutex);
        // Returns false when the guard runs out, so the caller fails instead of hanging.
        return m_changed.wait_for(lock, deadlockGuard, [this] { return m_set; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};

enum class Writer { pool, queue };
enum class Stage { beforeTheRead, whileTheQueryRuns, afterTheQueryInTheClosure };

const char* nameOf(Writer writer) {
    return writer == Writer::pool ? "pool" : "queue";
}
const char* nameOf(Stage stage) {
    switch (stage) {
    case Stage::beforeTheRead:
        return "before the read";
    case Stage::whileTheQueryRuns:
        return "while the query runs";
    case Stage::afterTheQueryInTheClosure:
        return "after the query, in the closure";
    }
    return "";
}

class CancellationTest : public ::testing::Test {
protected:
    // One reader at most, so that the read after a cancelled one runs on the same connection.
    std::unique_ptr<DatabaseWriter> open(Writer writer) {
        Configuration configuration;
        configuration.maximumReaderCount = 1;
        configuration.setupSteps.push_back([this](Database& db) {
            db.trace([this](std::string_view sql) {
                // Fires only for the counting query's text, whose recursive clause no other
                // statement here contains.
                if (sql.find("RECURSIVE") != std::string_view::npos)
                    started.set();
            });
        });
        if (writer == Writer::pool)
            return std::make_unique<DatabasePool>(folder.file("cancel.sqlite"), configuration);
        return std::make_unique<DatabaseQueue>(":memory:", configuration);
    }

    testing::TemporaryFolder folder;
    Started started;
};

TEST_F(CancellationTest, ACancelledReadEndsAsCancelledAndTheConnectionServesTheNextRead) {
    for (const auto writerKind : {Writer::pool, Writer::queue}) {
        for (const auto stage :
             {Stage::beforeTheRead, Stage::whileTheQueryRuns, Stage::afterTheQueryInTheClosure}) {
            SCOPED_TRACE(std::string(nameOf(writerKind)) + ", cancelled " + nameOf(stage));
            started.reset();
            // A fresh writer per case, so no earlier case's connection or token carries over.
            const auto writer = open(writerKind);
            const auto token = Cancellation::make();
            bool closureRan = false;
            const auto read = [&] {
                return writer->read(token, [&](Database& db) {
                    closureRan = true;
                    auto& counting = db.cachedStatement(countingSql);
                    // Bound 10 finishes at once, so in that stage only the cancel inside the
                    // closure can stop the read.
                    const std::int64_t bound = stage == Stage::afterTheQueryInTheClosure ? 10 : endless;
                    counting.setArguments(Arguments{bound});
                    const auto rows = counting.fetchAll();
                    if (stage == Stage::afterTheQueryInTheClosure)
                        token.cancel();
                    // Where the closure asks between steps of its own work.
                    token.throwIfCancelled();
                    return rows.front().get<std::int64_t>(std::size_t{0});
                });
            };
            if (stage == Stage::beforeTheRead)
                token.cancel();
            // Runs on its own thread, so this thread can cancel while the query is stepping.
            auto running = std::async(std::launch::async, read);
            if (stage == Stage::whileTheQueryRuns) {
                // Cancels only after the trace reports the query started, so this stage really
                // interrupts a running query.
                ASSERT_TRUE(started.wait()) << "the query never started";
                token.cancel();
            }
            ASSERT_EQ(running.wait_for(deadlockGuard), std::future_status::ready)
                << "the query was not stopped";
            // Every stage, including a cancel after the query, ends the same way.
            EXPECT_THROW(running.get(), ReadCancelled);
            // A token cancelled beforehand stops the read before the closure runs.
            EXPECT_EQ(closureRan, stage != Stage::beforeTheRead);

            // The same connection and its cached statement, with no token left watching them.
            const auto counted = writer->read([](Database& db) {
                auto& counting = db.cachedStatement(countingSql);
                counting.setArguments(Arguments{std::int64_t{10}});
                return counting.fetchOne()->get<std::int64_t>(std::size_t{0});
            });
            // Counting to 10 gives 10, which shows the statement was reset and fully usable.
            EXPECT_EQ(counted, 10);
        }
    }
}

TEST(Cancellation, CopiesShareOneStateAndADefaultTokenIsNeverCancelled) {
    const auto token = Cancellation::make();
    const auto copy = token;
    EXPECT_FALSE(copy.isCancelled());
    token.cancel();
    EXPECT_TRUE(copy.isCancelled());
    EXPECT_THROW(copy.throwIfCancelled(), ReadCancelled);

    const Cancellation none;
    // A default token has no shared state, so cancel changes nothing.
    none.cancel();
    EXPECT_FALSE(none.isCancelled());
    EXPECT_FALSE(none.isCancellable());
    EXPECT_NO_THROW(none.throwIfCancelled());
}

TEST_F(CancellationTest, AFailureOfTheQueryItselfStaysTheDatabasesError) {
    const auto writer = open(Writer::pool);
    const auto token = Cancellation::make();
    // The query fails on its own, before any cancel, and its DatabaseError passes through
    // unchanged.
    EXPECT_THROW(writer->read(token, [](Database& db) { return db.fetchInt("SELECT * FROM missing"); }),
                 DatabaseError);
    // The failure does not mark the token as cancelled.
    EXPECT_FALSE(token.isCancelled());
}

} // namespace
} // namespace platform::sql
