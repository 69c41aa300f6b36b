/*
 * Checks that AsyncDatabase runs each read and write closure on a thread other than the caller's
 * and hands the result back on the calling thread. It also checks that an exception thrown inside
 * a closure reaches the awaiting caller with its own type. Each test opens a fresh database in a
 * temporary folder from SetUp and drives the returned tasks to completion with runTask. A later
 * read shows what an earlier write left behind. The last test checks the same exception behaviour
 * for AsyncBackend::call with plain closures.
 */
#include "app/Async/AsyncBackend.hpp"
#include "app/Async/AsyncDatabase.hpp"
#include "platform/sql/DatabaseError.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"

#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using testsupport::runTask;

// A distinct exception type, so a test can tell whether the caller gets the thrown type itself
// rather than a generic error.
class PlaylistMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AsyncDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::application();
        TVKDB::AppDatabaseSettings settings;
        settings.baseDirectory = m_folder.path().toStdString();
        // An empty log callback drops every message the database writes, keeping the test output
        // quiet.
        settings.log = [](TVKDB::LogLevel, std::string_view) {
        };
        // Each test gets its own database under m_folder, so no table carries over from one test
        // to the next.
        database = std::make_unique<AsyncDatabase>(TVKDB::AppDatabase::open(settings));
    }

    QTemporaryDir m_folder;
    // Declared after m_folder, so the database is destroyed before QTemporaryDir removes the
    // folder it lives in.
    std::unique_ptr<AsyncDatabase> database;
};

TEST_F(AsyncDatabaseTest, ReadsAndWritesOffTheMainThreadAndResumeOnIt) {
    QThread* const mainThread = QThread::currentThread();
    // These are set from inside the closures and compared with the thread the test itself runs on.
    QThread* writeThread = nullptr;
    QThread* readThread = nullptr;
    runTask(database->write([&](platform::sql::Database& connection) {
        writeThread = QThread::currentThread();
        connection.execute("CREATE TABLE Note(Text TEXT)");
        connection.execute("INSERT INTO Note VALUES (?)", {std::string("one")});
    }));
    const auto count = runTask(database->read([&](platform::sql::Database& connection) {
        readThread = QThread::currentThread();
        return connection.fetchInt("SELECT COUNT(*) FROM Note").value_or(-1);
    }));
    EXPECT_EQ(count, 1);
    EXPECT_NE(writeThread, mainThread);
    EXPECT_NE(readThread, mainThread);
    // After both awaits, control is back on the thread that started the test.
    EXPECT_EQ(QThread::currentThread(), mainThread);
}

TEST_F(AsyncDatabaseTest, AWriteThatThrowsArrivesWithItsOwnTypeAndRollsBack) {
    runTask(database->write(
        [](platform::sql::Database& connection) { connection.execute("CREATE TABLE Note(Text TEXT)"); }));
    EXPECT_THROW(runTask(database->write([](platform::sql::Database& connection) {
                     // This row is written before the throw, yet the count below is 0, so the
                     // whole write is undone when its closure throws.
                     connection.execute("INSERT INTO Note VALUES ('kept?')");
                     throw PlaylistMissing("no such playlist");
                 })),
                 PlaylistMissing);
    const auto count = runTask(database->read([](platform::sql::Database& connection) {
        return connection.fetchInt("SELECT COUNT(*) FROM Note").value_or(-1);
    }));
    EXPECT_EQ(count, 0);
}

TEST_F(AsyncDatabaseTest, TheDatabasesOwnErrorKeepsItsType) {
    try {
        // Querying a missing table makes the database raise its own DatabaseError, whose message
        // names the table. The catch below checks that type survives the trip back.
        runTask(database->read([](platform::sql::Database& connection) {
            return connection.fetchInt("SELECT * FROM NoSuchTable");
        }));
        FAIL() << "expected the database's error";
    } catch (const platform::sql::DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("NoSuchTable"), std::string::npos);
    }
}

TEST_F(AsyncDatabaseTest, AwaitingInsideACoroutine) {
    runTask(database->write(
        [](platform::sql::Database& connection) { connection.execute("CREATE TABLE Note(Text TEXT)"); }));
    auto store = [this]() -> QCoro::Task<int> {
        co_await database->write([](platform::sql::Database& connection) {
            connection.execute("INSERT INTO Note VALUES ('a'), ('b')");
        });
        try {
            // A write that fails and is caught inside the coroutine leaves the two rows of the
            // first write in place, so the coroutine returns 2.
            co_await database->write([](platform::sql::Database&) { throw PlaylistMissing("x"); });
        } catch (const PlaylistMissing&) {
            // caught in the coroutine itself, as a store's caller would
        }
        co_return static_cast<int>(co_await database->read([](platform::sql::Database& connection) {
            return connection.fetchInt("SELECT COUNT(*) FROM Note").value_or(-1);
        }));
    };
    EXPECT_EQ(runTask(store()), 2);
}

TEST(AsyncBackend, ACallsExceptionKeepsItsType) {
    testsupport::application();
    AsyncBackend backend;
    EXPECT_EQ(runTask(backend.call([] { return std::string("answer"); })), "answer");
    // Both a value-returning call and a void call keep the thrown type when it reaches the
    // awaiting caller.
    EXPECT_THROW(runTask(backend.call([]() -> int { throw std::out_of_range("status 404"); })),
                 std::out_of_range);
    EXPECT_THROW(runTask(backend.call([] { throw PlaylistMissing("void call"); })), PlaylistMissing);
}

} // namespace
