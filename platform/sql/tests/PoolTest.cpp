/*
 * Exercises DatabasePool, which serves a writer connection and reader connections on a
 * write-ahead-log file, and DatabaseQueue, its in-memory form. A write runs its closure in a
 * transaction that commits on return and rolls back on any exception, reads are read-only and run
 * alongside each other and a pending write, and barrier writes run without a transaction while
 * accesses scheduled after them wait. Each test gets its own file in a temporary folder.
 */
#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/DatabasePool.hpp"
#include "platform/sql/DatabaseQueue.hpp"
#include "platform/sql/tests/TemporaryFolder.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace platform::sql {
namespace {

// A deadlock must fail the test rather than hang it; no test waits this long when the code is right.
constexpr auto deadlockGuard = std::chrono::seconds(60);

// An exception type of the test's own, to check that a write rethrows the closure's exception with
// its type unchanged.
struct CustomFailure : std::runtime_error {
    CustomFailure()
        : std::runtime_error("custom") {}
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool = std::make_unique<DatabasePool>(folder.file("pool.sqlite"));
        pool->write(
            [](Database& db) { db.execute("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT)"); });
    }
    // COUNT(*) always returns a row, so -1 would only mark an empty result.
    std::int64_t count() {
        return pool->read(
            [](Database& db) { return db.fetchInt("SELECT COUNT(*) FROM items").value_or(-1); });
    }

    testing::TemporaryFolder folder;
    std::unique_ptr<DatabasePool> pool;
};

TEST_F(PoolTest, TheFileIsInWriteAheadLogMode) {
    EXPECT_EQ(pool->read([](Database& db) { return *db.fetchOne<std::string>("PRAGMA journal_mode"); }),
              "wal");
}

// newFilePageSize applies only when the file is created; pool.sqlite was made in SetUp with
// defaults and keeps 4096 under the larger configuration.
TEST_F(PoolTest, ANewFileTakesTheConfiguredPageSizeAndAnExistingFileKeepsItsOwn) {
    Configuration larger;
    larger.newFilePageSize = 16384;
    const auto pageSize = [](DatabasePool& p) {
        return p.read([](Database& db) { return db.fetchInt("PRAGMA page_size"); });
    };
    {
        DatabasePool fresh(folder.file("fresh.sqlite"), larger);
        fresh.write([](Database& db) { db.execute("CREATE TABLE t (x)"); });
        EXPECT_EQ(pageSize(fresh), 16384);
        EXPECT_EQ(fresh.read([](Database& db) { return *db.fetchOne<std::string>("PRAGMA journal_mode"); }),
                  "wal");
    }
    DatabasePool existing(folder.file("pool.sqlite"), larger);
    EXPECT_EQ(pageSize(existing), 4096) << "made with SQLite's default";
    EXPECT_EQ(existing.read([](Database& db) { return db.fetchInt("SELECT COUNT(*) FROM items"); }), 0);
}

TEST_F(PoolTest, AWriteCommitsWhenItsClosureReturnsAndGivesItsValue) {
    // The closure's value passes through write; the first row of an INTEGER PRIMARY KEY table gets
    // rowid 1.
    auto id = pool->write([](Database& db) {
        db.execute("INSERT INTO items (name) VALUES ('a')");
        return db.lastInsertedRowId();
    });
    EXPECT_EQ(id, 1);
    EXPECT_EQ(count(), 1);
}

TEST_F(PoolTest, AThrowingWriteRollsBackAndTheExceptionKeepsItsType) {
    EXPECT_THROW(pool->write([](Database& db) {
        db.execute("INSERT INTO items (name) VALUES ('a')");
        throw CustomFailure();
    }),
                 CustomFailure);
    EXPECT_EQ(count(), 0);

    // A SQL failure rolls back the earlier insert of 'b' just as the custom exception did.
    EXPECT_THROW(pool->write([](Database& db) {
        db.execute("INSERT INTO items (name) VALUES ('b')");
        db.execute("INSERT INTO nowhere VALUES (1)");
    }),
                 DatabaseError);
    EXPECT_EQ(count(), 0);

    pool->write([](Database& db) { db.execute("INSERT INTO items (name) VALUES ('c')"); });
    EXPECT_EQ(count(), 1) << "the writer is usable after a rollback";
}

// SQLite ends a transaction by itself after a disk-full error; the file here is capped at a few pages.
TEST_F(PoolTest, AWriteWhoseTransactionSQLiteEndedFailsAndCommitsNothing) {
    // Commits one row and caps the database at four pages beyond its current count, too few for
    // 2000 rows of 2000 bytes.
    pool->write([](Database& db) {
        db.execute("INSERT INTO items (name) VALUES ('kept')");
        auto pages = db.fetchInt("PRAGMA page_count").value_or(0);
        db.execute("PRAGMA max_page_count = " + std::to_string(pages + 4));
    });
    bool transactionEnded = false;
    try {
        pool->write([&](Database& db) {
            db.execute("DELETE FROM items");
            try {
                // The inserts run until SQLITE_FULL, after which SQLite has rolled back the whole
                // transaction, including the DELETE.
                for (int i = 0; i < 2000; ++i)
                    db.execute("INSERT INTO items (name) VALUES (?)", {std::string(2000, 'x')});
            } catch (const DatabaseError& error) {
                EXPECT_EQ(error.resultCode(), SQLITE_FULL);
            }
            transactionEnded = !db.isInsideTransaction();
            // A closure that goes on after catching: nothing may commit on its own from here.
            db.execute("INSERT INTO items (name) VALUES ('after')");
        });
        // The write must report failure even though its closure caught the error and returned
        // normally.
        ADD_FAILURE() << "the write reported success";
    } catch (const DatabaseError&) {
    }
    EXPECT_TRUE(transactionEnded) << "the cap no longer makes SQLite end the transaction";
    // Only 'kept' survives: the DELETE, the partial inserts and the 'after' row are all gone.
    EXPECT_EQ(pool->read([](Database& db) {
        return db.fetchAll<std::string>("SELECT name FROM items ORDER BY id");
    }),
              std::vector<std::string>{"kept"});

    pool->write([](Database& db) { db.execute("INSERT INTO items (name) VALUES ('next')"); });
    EXPECT_EQ(count(), 2) << "commits are not held after the failed write";
}

TEST_F(PoolTest, ReadsAreReadOnly) {
    try {
        pool->read([](Database& db) { db.execute("INSERT INTO items (name) VALUES ('a')"); });
        ADD_FAILURE() << "a read wrote";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.resultCode(), SQLITE_READONLY);
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(PoolTest, ReadersAreNotBlockedByALongWriteAndSeeTheLastCommit) {
    pool->write([](Database& db) { db.execute("INSERT INTO items (name) VALUES ('committed')"); });

    std::promise<void> inserted;
    std::promise<void> readDone;
    auto finishWrite = readDone.get_future();
    // The writer inserts, signals inserted, then keeps its transaction open until readDone; the
    // read starts only after inserted, so it runs while 'pending' is uncommitted.
    auto writer = std::async(std::launch::async, [&] {
        pool->write([&](Database& db) {
            db.execute("INSERT INTO items (name) VALUES ('pending')");
            inserted.set_value();
            // Holds the write transaction open until the read has finished.
            ASSERT_EQ(finishWrite.wait_for(deadlockGuard), std::future_status::ready);
        });
    });
    inserted.get_future().wait();

    auto reader = std::async(std::launch::async, [&] { return count(); });
    ASSERT_EQ(reader.wait_for(deadlockGuard), std::future_status::ready) << "the read waited for the write";
    EXPECT_EQ(reader.get(), 1) << "the read sees the last commit, not the pending row";
    readDone.set_value();
    writer.get();
    EXPECT_EQ(count(), 2);
}

TEST_F(PoolTest, ReadsRunConcurrently) {
    constexpr int readers = 4;
    // If reads were serialised, the first would block at wait() with the others unable to enter,
    // and the latch would never reach zero.
    std::latch allInside(readers);
    std::vector<std::future<std::int64_t>> reads;
    for (int i = 0; i < readers; ++i) {
        reads.push_back(std::async(std::launch::async, [&] {
            return pool->read([&](Database& db) {
                // Each read waits inside its access until all of them are inside at once.
                allInside.count_down();
                allInside.wait();
                return db.fetchInt("SELECT COUNT(*) FROM items").value_or(-1);
            });
        }));
    }
    for (auto& read : reads) {
        ASSERT_EQ(read.wait_for(deadlockGuard), std::future_status::ready) << "reads were serialised";
        EXPECT_EQ(read.get(), 0);
    }
}

// Eight threads each write 25 rows between reads, for 200 rows in the end.
TEST_F(PoolTest, ManyThreadsWritingAndReadingLoseNothing) {
    constexpr int threads = 8;
    constexpr int writesPerThread = 25;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < writesPerThread; ++i) {
                pool->write([](Database& db) { db.execute("INSERT INTO items (name) VALUES ('x')"); });
                // Each thread has committed its own row before reading, so the count is at least
                // 1.
                EXPECT_GE(count(), 1);
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(count(), threads * writesPerThread);
}

TEST_F(PoolTest, SetupStepsRunOnEveryNewConnection) {
    std::atomic<int> runs{0};
    Configuration configuration;
    configuration.setupSteps.push_back([&](Database&) { ++runs; });
    DatabasePool other(folder.file("setup.sqlite"), configuration);
    EXPECT_EQ(runs.load(), 1) << "the writer";

    std::latch bothInside(2);
    // Both reads must be inside at once, which needs a second reader connection; each new
    // connection runs the setup step.
    auto read = [&] {
        other.read([&](Database&) {
            bothInside.count_down();
            bothInside.wait();
        });
    };
    std::thread first(read);
    std::thread second(read);
    first.join();
    second.join();
    EXPECT_EQ(runs.load(), 3) << "the writer and two readers";
    other.read([](Database&) {});
    EXPECT_EQ(runs.load(), 3) << "an idle reader is reused";
}

TEST_F(PoolTest, AccessesScheduledAfterAnAsyncBarrierWaitForIt) {
    for (int round = 0; round < 20; ++round) {
        // A new table each round means the read only succeeds once this round's barrier has run.
        std::string table = "barrier" + std::to_string(round);
        pool->asyncBarrierWriteWithoutTransaction([table](Database& db) {
            db.execute("CREATE TABLE " + table + " (x); INSERT INTO " + table + " VALUES (1);");
        });
        // No waiting of our own: the read must see the barrier's work.
        EXPECT_EQ(pool->read([&](Database& db) { return db.fetchInt("SELECT COUNT(*) FROM " + table); }), 1);
        pool->write([&](Database& db) { db.execute("INSERT INTO " + table + " VALUES (2)"); });
    }
}

TEST_F(PoolTest, SynchronousBarrierWritesRunAlone) {
    auto tables = pool->barrierWriteWithoutTransaction([](Database& db) {
        EXPECT_FALSE(db.isInsideTransaction());
        return db.fetchInt("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'").value_or(0);
    });
    // Only items exists, created in SetUp.
    EXPECT_EQ(tables, 1);
}

// A write that grows the log past the threshold returns at its commit; the pool's checkpointer then
// copies the log into the file on its own connection. Small writes leave the log alone.
TEST_F(PoolTest, ALargeWriteIsCopiedIntoTheFileByTheCheckpointerNotByTheCommit) {
    // A one-row write stays below the threshold, so no checkpoint has run.
    pool->write([](Database& db) { db.execute("INSERT INTO items (name) VALUES ('small')"); });
    EXPECT_EQ(pool->checkpointCount(), 0u);

    const auto file = folder.file("pool.sqlite");
    const auto before = std::filesystem::file_size(file);
    // 20000 rows of 400 bytes add 8,000,000 bytes of text, which the file size check below relies
    // on.
    pool->write([](Database& db) {
        auto& insert = db.cachedStatement("INSERT INTO items (name) VALUES (?)");
        for (int i = 0; i < 20000; ++i) {
            insert.bind(std::string(400, static_cast<char>('a' + i % 26)));
            insert.execute();
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + deadlockGuard;
    // The checkpoint happens after the commit on another connection, so its count is polled every
    // 5 ms up to deadlockGuard.
    while (pool->checkpointCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(pool->checkpointCount(), 1u);
    EXPECT_GT(std::filesystem::file_size(file), before + 8'000'000u) << "the rows reached the file itself";
    // The 20000 large rows plus 'small'.
    EXPECT_EQ(count(), 20001);
}

TEST(PoolLifetime, TheDestructorWaitsForScheduledBarriers) {
    testing::TemporaryFolder folder;
    std::atomic<bool> ran{false};
    {
        // The pool is destroyed at the end of this block, possibly before the barrier has run.
        DatabasePool pool(folder.file("lifetime.sqlite"));
        pool.asyncBarrierWriteWithoutTransaction([&](Database& db) {
            db.execute("CREATE TABLE t (x)");
            ran = true;
        });
    }
    EXPECT_TRUE(ran.load());
}

TEST(PoolOpen, AFolderThatDoesNotExistFailsToOpen) {
    EXPECT_THROW(DatabasePool("/nonexistent-folder/for/sure/x.sqlite"), DatabaseError);
}

TEST(Queue, InMemoryQueuesAreIndependentAndFollowTheSameAccessRules) {
    // Each default DatabaseQueue has its own in-memory database, so a table made in first is not
    // seen by second.
    DatabaseQueue first;
    DatabaseQueue second;
    first.write([](Database& db) { db.execute("CREATE TABLE t (x)"); });
    EXPECT_EQ(second.read([](Database& db) { return db.fetchInt("SELECT COUNT(*) FROM sqlite_master"); }), 0);

    EXPECT_THROW(first.write([](Database& db) {
        db.execute("INSERT INTO t VALUES (1)");
        throw CustomFailure();
    }),
                 CustomFailure);
    EXPECT_EQ(first.read([](Database& db) { return db.fetchInt("SELECT COUNT(*) FROM t"); }), 0);
    EXPECT_THROW(first.read([](Database& db) { db.execute("INSERT INTO t VALUES (1)"); }), DatabaseError);
    first.write([](Database& db) { db.execute("INSERT INTO t VALUES (1)"); });
    EXPECT_EQ(first.read([](Database& db) { return db.fetchInt("SELECT COUNT(*) FROM t"); }), 1)
        << "the queue writes again after a read";

    // A read scheduled after the async barrier sees its insert, giving two rows.
    first.asyncBarrierWriteWithoutTransaction([](Database& db) { db.execute("INSERT INTO t VALUES (2)"); });
    EXPECT_EQ(first.read([](Database& db) { return db.fetchInt("SELECT COUNT(*) FROM t"); }), 2);
}

} // namespace
} // namespace platform::sql
