#include "platform/sql/Database.hpp"

#include "platform/sql/DatabaseError.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace platform::sql {
namespace {

class DatabaseTest : public ::testing::Test {
protected:
    DatabaseTest()
        : db(":memory:", Configuration{}, Database::Role::serial) {
        db.execute("CREATE TABLE parent (id TEXT PRIMARY KEY);"
                   "CREATE TABLE child (id TEXT PRIMARY KEY, parentId TEXT REFERENCES parent, name TEXT NOT "
                   "NULL UNIQUE);"
                   "INSERT INTO parent VALUES ('p');");
    }
    Database db;
};

TEST_F(DatabaseTest, ErrorsCarrySqliteCodesAndMessageButNeverTheBoundValues) {
    struct Case {
        const char* sql;
        Arguments arguments;
        int extendedCode;
        const char* message;
    };
    const Case cases[] = {
        {"INSERT INTO child VALUES ('c', ?, 'n')",
         {"secret-login"},
         SQLITE_CONSTRAINT_FOREIGNKEY,
         "FOREIGN KEY constraint failed"},
        {"INSERT INTO child VALUES ('c', 'p', ?)",
         {nullptr},
         SQLITE_CONSTRAINT_NOTNULL,
         "NOT NULL constraint failed: child.name"},
        {"SELECT * FROM nowhere WHERE x = ?", {"secret-login"}, SQLITE_ERROR, "no such table: nowhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            db.execute(c.sql, c.arguments);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.extendedResultCode(), c.extendedCode);
            EXPECT_EQ(error.resultCode(), c.extendedCode & 0xff);
            EXPECT_EQ(error.message(), c.message);
            EXPECT_EQ(error.sql(), c.sql);
            EXPECT_EQ(std::string(error.what()).find("secret-login"), std::string::npos);
        }
    }
}

TEST_F(DatabaseTest, UniquenessViolationsFailUnlessTheStatementSaysOrIgnore) {
    db.execute("INSERT INTO child VALUES ('a', 'p', 'same')");
    try {
        db.execute("INSERT INTO child VALUES ('b', 'p', 'same')");
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.extendedResultCode(), SQLITE_CONSTRAINT_UNIQUE);
    }
    db.execute("INSERT OR IGNORE INTO child VALUES ('b', 'p', 'same')");
    EXPECT_EQ(db.fetchInt("SELECT COUNT(*) FROM child"), 1);
    EXPECT_THROW(db.execute("INSERT OR IGNORE INTO child VALUES ('c', 'missing', 'other')"), DatabaseError)
        << "OR IGNORE does not skip a broken foreign key";
}

TEST_F(DatabaseTest, CachedStatementsArePreparedOnceAndReadyAfterEveryRun) {
    Statement& first = db.cachedStatement("INSERT INTO child VALUES (?, 'p', ?)");
    Statement& again = db.cachedStatement("INSERT INTO child VALUES (?, 'p', ?)");
    EXPECT_EQ(&first, &again);

    first.bind("a", "one");
    EXPECT_EQ(first.execute(), 1);
    first.bind("b", "one");
    EXPECT_THROW(first.execute(), DatabaseError);
    first.bind("c", std::string("two"));
    EXPECT_EQ(first.execute(), 1) << "a failed run leaves the statement usable";
    EXPECT_THROW(first.bind("only one"), DatabaseError);

    Statement& select = db.cachedStatement("SELECT name FROM child ORDER BY name");
    EXPECT_EQ(select.fetchAll().size(), 2u);
    EXPECT_EQ(select.fetchOne()->get<std::string>("name"), "one") << "a fetch of one row resets too";
    EXPECT_EQ(select.fetchAll().size(), 2u);
}

TEST_F(DatabaseTest, OneStatementIsExpectedWhereOneIsPrepared) {
    EXPECT_THROW(db.makeStatement("SELECT 1; SELECT 2"), DatabaseError);
    EXPECT_THROW(db.cachedStatement("SELECT 1; SELECT 2"), DatabaseError);
    EXPECT_THROW(db.makeStatement("  "), DatabaseError);
    EXPECT_NO_THROW(db.makeStatement("SELECT 1;  \n"));
}

TEST_F(DatabaseTest, ForeignKeysAreEnforcedByDefaultAndCanBeTurnedOff) {
    EXPECT_EQ(db.fetchInt("PRAGMA foreign_keys"), 1);
    Configuration relaxed;
    relaxed.foreignKeysEnabled = false;
    Database other(":memory:", relaxed, Database::Role::serial);
    EXPECT_EQ(other.fetchInt("PRAGMA foreign_keys"), 0);
}

TEST_F(DatabaseTest, TraceReceivesEachStatementTextWithoutItsValues) {
    std::vector<std::string> traced;
    db.trace([&](std::string_view sql) { traced.emplace_back(sql); });
    db.execute("INSERT INTO child VALUES (?, 'p', ?)", {"id-1", "secret-login"});
    db.fetchAll("SELECT * FROM child WHERE name = :name", Arguments::named({{"name", "secret-login"}}));
    db.trace(nullptr);
    db.execute("DELETE FROM child");

    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0], "INSERT INTO child VALUES (?, 'p', ?)");
    EXPECT_EQ(traced[1], "SELECT * FROM child WHERE name = :name");
}

TEST_F(DatabaseTest, SetupStepsRunOnTheNewConnection) {
    Configuration configuration;
    int runs = 0;
    configuration.setupSteps.push_back([&](Database& database) {
        ++runs;
        database.execute("CREATE TEMP TABLE marker (x)");
    });
    Database other(":memory:", configuration, Database::Role::serial);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(other.fetchInt("SELECT COUNT(*) FROM temp.marker"), 0);
}

TEST_F(DatabaseTest, ChangesCountReportsTheLastStatement) {
    db.execute("INSERT INTO child VALUES ('a', 'p', 'x'), ('b', 'p', 'y')");
    EXPECT_EQ(db.changesCount(), 2);
    db.execute("UPDATE child SET name = name || '!' WHERE id = 'a'");
    EXPECT_EQ(db.changesCount(), 1);
}

TEST(DatabaseOpen, AnUnopenableFileIsADatabaseError) {
    EXPECT_THROW(Database("/nonexistent-folder/for/sure/x.sqlite", Configuration{}, Database::Role::serial),
                 DatabaseError);
}

} // namespace
} // namespace platform::sql
