/*
 * Checks Migrator with DatabaseQueue and DatabasePool writers: registered migrations run in
 * registration order, each at most once, with applied identifiers recorded in the sql_migrations
 * table. A failing body is rolled back and ends the run, foreign keys are off inside a body but
 * checked before its commit, and the asynchronous form acts as a barrier whose outcome reaches a
 * callback. The two helpers read through the writer, so each check sees committed state.
 */
#include "platform/sql/Migrator.hpp"

#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/DatabasePool.hpp"
#include "platform/sql/DatabaseQueue.hpp"
#include "platform/sql/tests/TemporaryFolder.hpp"

#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::sql {
namespace {

// COUNT(*) always yields a row, so value_or(0) only guards an empty result; 1 means the table
// exists.
std::int64_t tableCount(DatabaseWriter& writer, const std::string& table) {
    return writer.read([&](Database& db) {
        return db.fetchInt("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {table})
            .value_or(0);
    });
}

std::vector<std::string> applied(DatabaseWriter& writer) {
    return writer.read([](Database& db) { return Migrator::appliedIdentifiers(db); });
}

TEST(Migrator, RunsPendingMigrationsOnceInOrderAndRecordsThem) {
    std::vector<std::string> runs;
    Migrator migrator;
    migrator.registerMigration("one", [&](Database& db) {
        runs.push_back("one");
        db.execute("CREATE TABLE a (x)");
    });
    migrator.registerMigration("two", [&](Database& db) {
        runs.push_back("two");
        db.execute("CREATE TABLE b (x)");
    });
    DatabaseQueue queue;
    migrator.migrate(queue);
    // The second run finds both identifiers recorded and runs no body, so runs holds each name
    // once.
    migrator.migrate(queue);

    EXPECT_EQ(runs, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(applied(queue), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(queue.read([&](Database& db) { return migrator.hasCompletedMigrations(db); }));
    // The bookkeeping table has exactly one column, identifier, a NOT NULL TEXT primary key.
    auto columns = queue.read([](Database& db) { return db.fetchAll("PRAGMA table_info(sql_migrations)"); });
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].get<std::string>("name"), "identifier");
    EXPECT_EQ(columns[0].get<std::string>("type"), "TEXT");
    EXPECT_TRUE(columns[0].get<bool>("notnull"));
    EXPECT_TRUE(columns[0].get<bool>("pk"));
}

TEST(Migrator, StopsAtTheRequestedMigrationAndGoesOnLater) {
    Migrator migrator;
    migrator.registerMigration("one", [](Database& db) { db.execute("CREATE TABLE a (x)"); });
    migrator.registerMigration("two", [](Database& db) { db.execute("CREATE TABLE b (x)"); });
    DatabaseQueue queue;
    // Migrating up to "one" applies it and stops before "two"; a later migrate without a target
    // resumes from "two".
    migrator.migrate(queue, "one");
    EXPECT_EQ(applied(queue), (std::vector<std::string>{"one"}));
    EXPECT_EQ(tableCount(queue, "b"), 0);
    migrator.migrate(queue);
    EXPECT_EQ(tableCount(queue, "b"), 1);
    // A target that was never registered is rejected with invalid_argument.
    EXPECT_THROW(migrator.migrate(queue, "three"), std::invalid_argument);
}

TEST(Migrator, AFailingMigrationRollsBackAndStopsTheRunKeepingEarlierOnes) {
    bool thirdRan = false;
    Migrator migrator;
    migrator.registerMigration("good", [](Database& db) { db.execute("CREATE TABLE a (x)"); });
    migrator.registerMigration("bad", [](Database& db) {
        db.execute("CREATE TABLE half (x)");
        db.execute("THIS IS NOT SQL");
    });
    migrator.registerMigration("later", [&](Database&) { thirdRan = true; });
    DatabaseQueue queue;
    // The bad body fails partway: its half table is rolled back, "good" stays applied and "later"
    // never runs.
    EXPECT_THROW(migrator.migrate(queue), DatabaseError);
    EXPECT_EQ(applied(queue), (std::vector<std::string>{"good"}));
    EXPECT_EQ(tableCount(queue, "half"), 0);
    EXPECT_FALSE(thirdRan);
    EXPECT_EQ(queue.read([](Database& db) { return db.fetchInt("PRAGMA foreign_keys"); }), 1)
        << "foreign keys are back on after the failure";
}

// Foreign keys are off inside a body, so "repaired" may insert a child before its parent; only
// "dangling", which leaves a reference unresolved at its end, fails with a foreign-key error.
TEST(Migrator, ForeignKeysAreOffDuringABodyAndCheckedBeforeItsCommit) {
    Migrator migrator;
    migrator.registerMigration("schema", [](Database& db) {
        db.execute("CREATE TABLE p (id TEXT PRIMARY KEY); CREATE TABLE c (id TEXT, pid TEXT REFERENCES p);");
    });
    migrator.registerMigration("repaired", [](Database& db) {
        EXPECT_EQ(db.fetchInt("PRAGMA foreign_keys"), 0);
        // A dangling row in the middle of a body is fine when the body repairs it.
        db.execute("INSERT INTO c VALUES ('c1', 'later'); INSERT INTO p VALUES ('later');");
    });
    migrator.registerMigration("dangling",
                               [](Database& db) { db.execute("INSERT INTO c VALUES ('c2', 'nobody')"); });
    DatabaseQueue queue;
    try {
        migrator.migrate(queue);
        ADD_FAILURE() << "the dangling reference was committed";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.extendedResultCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
    }
    EXPECT_EQ(applied(queue), (std::vector<std::string>{"schema", "repaired"}));
    // Only c1 remains; c2 was rolled back with the dangling migration.
    EXPECT_EQ(queue.read([](Database& db) { return db.fetchInt("SELECT COUNT(*) FROM c"); }), 1);
}

TEST(Migrator, AnAsynchronousRunIsABarrierAndReportsItsOutcome) {
    testing::TemporaryFolder folder;
    DatabasePool pool(folder.file("async.sqlite"));
    Migrator migrator;
    migrator.registerMigration(
        "one", [](Database& db) { db.execute("CREATE TABLE a (x); INSERT INTO a VALUES (1);"); });

    std::promise<std::exception_ptr> outcome;
    // On success the callback gets a null exception_ptr; on failure it gets the thrown
    // DatabaseError.
    migrator.asyncMigrate(pool, [&](std::exception_ptr error) { outcome.set_value(error); });
    // Scheduled right after: waits for the migration, no waiting of our own.
    EXPECT_EQ(pool.read([](Database& db) { return db.fetchInt("SELECT COUNT(*) FROM a"); }), 1);
    EXPECT_EQ(outcome.get_future().get(), nullptr);

    Migrator failing;
    failing.registerMigration("broken", [](Database& db) { db.execute("NOT SQL"); });
    std::promise<std::exception_ptr> failure;
    failing.asyncMigrate(pool, [&](std::exception_ptr error) { failure.set_value(error); });
    auto error = failure.get_future().get();
    ASSERT_NE(error, nullptr);
    EXPECT_THROW(std::rethrow_exception(error), DatabaseError);
}

TEST(Migrator, IdentifiersMustBeUnique) {
    Migrator migrator;
    migrator.registerMigration("one", [](Database&) {});
    // A second migration under an existing identifier is rejected with invalid_argument.
    EXPECT_THROW(migrator.registerMigration("one", [](Database&) {}), std::invalid_argument);
}

} // namespace
} // namespace platform::sql
