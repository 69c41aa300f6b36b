/*
 * Exercises one serial Database connection: how SQLite errors are reported, how cached statements
 * are reused and reset, how bound C++ values are stored, and which settings a new connection
 * applies. The fixture opens an in-memory database per test with a parent row 'p' and a child
 * table whose parentId references parent and whose name is NOT NULL and UNIQUE, so each constraint
 * can be tripped on demand.
 */
#include "platform/sql/Database.hpp"

#include "platform/sql/DatabaseError.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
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

// Each case trips a different rule while binding a login-like value; the error keeps SQLite's
// codes, message and statement text, yet what() must not contain the bound value.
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
            // SQLite's primary result code is the low byte of the extended code, so
            // SQLITE_CONSTRAINT_NOTNULL masks to SQLITE_CONSTRAINT.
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
    // OR IGNORE skips the clashing row quietly, leaving one row, but it does not cover foreign-key
    // failures, which still throw.
    db.execute("INSERT OR IGNORE INTO child VALUES ('b', 'p', 'same')");
    EXPECT_EQ(db.fetchInt("SELECT COUNT(*) FROM child"), 1);
    EXPECT_THROW(db.execute("INSERT OR IGNORE INTO child VALUES ('c', 'missing', 'other')"), DatabaseError)
        << "OR IGNORE does not skip a broken foreign key";
}

// The cache returns the same Statement object for the same SQL text, so every caller of that text
// shares its bindings and reset state.
TEST_F(DatabaseTest, CachedStatementsArePreparedOnceAndReadyAfterEveryRun) {
    Statement& first = db.cachedStatement("INSERT INTO child VALUES (?, 'p', ?)");
    Statement& again = db.cachedStatement("INSERT INTO child VALUES (?, 'p', ?)");
    EXPECT_EQ(&first, &again);

    first.bind("a", "one");
    EXPECT_EQ(first.execute(), 1);
    first.bind("b", "one");
    // Reusing the name 'one' clashes with the UNIQUE column; the next bind and execute must still
    // work, so the statement has to be reset after a failed run.
    EXPECT_THROW(first.execute(), DatabaseError);
    first.bind("c", std::string("two"));
    EXPECT_EQ(first.execute(), 1) << "a failed run leaves the statement usable";
    // Binding fewer values than the statement has parameters is an error.
    EXPECT_THROW(first.bind("only one"), DatabaseError);

    Statement& select = db.cachedStatement("SELECT name FROM child ORDER BY name");
    EXPECT_EQ(select.fetchAll().size(), 2u);
    // fetchOne stops after one row yet must reset, or the next fetchAll would resume partway
    // through the result.
    EXPECT_EQ(select.fetchOne()->get<std::string>("name"), "one") << "a fetch of one row resets too";
    EXPECT_EQ(select.fetchAll().size(), 2u);
}

// The batch inserts bind plain values without an argument list: each must be stored as the argument
// list would store it.
TEST_F(DatabaseTest, BoundValuesAreStoredAsArgumentsStoreThem) {
    // Enumerations are stored as their underlying integer: Small::two as 2 and Wide::large as
    // 2^40.
    enum class Small : std::uint8_t { two = 2 };
    enum class Wide : std::int64_t { large = std::int64_t{1} << 40 };
    db.execute("CREATE TABLE kinds (a, b, c, d, e, f, g, h, i, j)");
    const std::optional<std::int64_t> none;
    const std::optional<std::string> text = "text";
    const std::optional<bool> flag = true;
    const std::uint32_t unsignedValue = 4'000'000'000u;
    // The same ten values as an Arguments list give the reference row that the variadic bind must
    // match column by column.
    const Arguments expected{false, -7,   Small::two, Wide::large,   2.5,
                             none,  text, flag,       unsignedValue, "view"};

    Statement& insert = db.cachedStatement("INSERT INTO kinds VALUES (?,?,?,?,?,?,?,?,?,?)");
    insert.bind(false, -7, Small::two, Wide::large, 2.5, none, text, flag, unsignedValue,
                std::string_view("view"));
    insert.execute();
    db.execute("INSERT INTO kinds VALUES (?,?,?,?,?,?,?,?,?,?)", expected);

    const auto rows =
        db.fetchAll("SELECT a,b,c,d,e,f,g,h,i,j, typeof(a),typeof(c),typeof(e),typeof(f) FROM kinds");
    ASSERT_EQ(rows.size(), 2u);
    // Fourteen columns: the ten values plus four typeof() results, so storage class is compared as
    // well as value.
    for (std::size_t column = 0; column < 14; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(rows[0][column], rows[1][column]);
    }
    EXPECT_EQ(rows[0][10], Value("integer"));
    EXPECT_EQ(rows[0][2], Value(2));
    EXPECT_EQ(rows[0][3], Value(std::int64_t{1} << 40));
    EXPECT_EQ(rows[0][13], Value("null"));

    // 2^63 is one past the largest signed 64-bit integer SQLite can store.
    const std::uint64_t tooLarge = std::uint64_t{1} << 63;
    EXPECT_THROW(insert.bind(1, 2, 3, 4, 5, 6, 7, 8, tooLarge, 10), std::exception)
        << "an unsigned value SQLite cannot hold is refused, not wrapped";
}

// Preparation accepts exactly one statement: a second statement or only whitespace is refused,
// while a trailing semicolon and whitespace are accepted.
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

// The callback gets the SQL as written, with placeholders rather than values; after trace(nullptr)
// the DELETE is not recorded, hence two entries.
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

// The step runs once while the connection opens; the temp table is per connection, so querying it
// through other shows the step used that connection.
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

// changesCount covers only the last statement: 2 for the two-row insert, then 1 for the update.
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
