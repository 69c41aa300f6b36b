/*
 * Checks the record helpers that insert, save, update, fetch and delete values of Thing, a type
 * that names its table and maps its fields to columns by name. The schema gives DbThing three
 * uniqueness rules, primary key Id, UNIQUE Name and a unique index on (A,B), plus a foreign key to
 * DbParent, so save's handling of each kind of clash can be checked on its own.
 */
#include "platform/sql/Record.hpp"

#include "platform/sql/Database.hpp"
#include "platform/sql/DatabaseError.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace platform::sql {
namespace {

// A table with every kind of uniqueness rule: the primary key, a UNIQUE column and a unique index.
struct Thing {
    static constexpr std::string_view databaseTableName = "DbThing";
    std::string id;
    std::string name;
    std::optional<std::string> code;
    std::int64_t a = 0;
    std::int64_t b = 0;
    std::optional<std::string> parentId;

    // Reads by column name; code and parentId are optional so that NULL becomes nullopt.
    static Thing fromRow(const Row& row) {
        return Thing{row.get<std::string>("id"),           row.get<std::string>("name"),
                     row.getOptional<std::string>("code"), row.get<std::int64_t>("a"),
                     row.get<std::int64_t>("b"),           row.getOptional<std::string>("parentId")};
    }
    // Names here are lower-case while the schema spells them Id, Name and so on; SQLite matches
    // column names without regard to case.
    Columns databaseColumns() const {
        return {{"id", id}, {"name", name}, {"code", code}, {"a", a}, {"b", b}, {"parentId", parentId}};
    }
    friend bool operator==(const Thing&, const Thing&) = default;
};

class RecordTest : public ::testing::Test {
protected:
    RecordTest()
        : db(":memory:", Configuration{}, Database::Role::serial) {
        db.execute("CREATE TABLE DbParent (Id TEXT PRIMARY KEY);"
                   "INSERT INTO DbParent VALUES ('p');"
                   "CREATE TABLE DbThing (Id TEXT NOT NULL PRIMARY KEY, Name TEXT NOT NULL UNIQUE, Code TEXT,"
                   " A INTEGER NOT NULL, B INTEGER NOT NULL, ParentId TEXT REFERENCES DbParent);"
                   "CREATE UNIQUE INDEX Thing_A_B ON DbThing (A,B);");
    }
    // Ordered by id so tests can compare rows by position.
    std::vector<Thing> all() { return Request<Thing>().order("id").fetchAll(db); }

    Database db;
};

TEST_F(RecordTest, SaveInsertsANewRow) {
    Thing thing{"1", "one", std::nullopt, 1, 1, "p"};
    save(db, thing);
    EXPECT_EQ(fetchByKey<Thing>(db, "1"), thing);
}

// Each second Thing clashes with the first row through a different rule; save must update that row
// in place, keep id "1" and never add "fresh".
TEST_F(RecordTest, SaveUpdatesTheRowItClashesWithWhicheverRuleClashesAndKeepsThatRowsKey) {
    struct Case {
        const char* name;
        Thing second;
    };
    const Case cases[] = {
        {"same key", {"1", "renamed", "c", 5, 5, std::nullopt}},
        {"same UNIQUE column", {"fresh", "one", "c", 5, 5, std::nullopt}},
        {"same unique index", {"fresh", "renamed", "c", 1, 1, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("DELETE FROM DbThing");
        save(db, Thing{"1", "one", std::nullopt, 1, 1, "p"});
        save(db, c.second);

        auto rows = all();
        ASSERT_EQ(rows.size(), 1u) << "no second row, and the first was not deleted and re-made";
        Thing expected = c.second;
        // The stored row takes every field of the second Thing except the key, which stays that of
        // the row it clashed with.
        expected.id = "1";
        EXPECT_EQ(rows[0], expected);
        EXPECT_FALSE(existsByKey<Thing>(db, "fresh"));
    }
}

TEST_F(RecordTest, SaveAndFetchGivesTheStoredRowWithTheKeyItKept) {
    save(db, Thing{"1", "one", std::nullopt, 1, 1, std::nullopt});
    // "fresh" clashes on name with row "1", so the returned record carries id "1" and the new
    // code.
    auto stored = saveAndFetch(db, Thing{"fresh", "one", "c", 2, 2, std::nullopt});
    EXPECT_EQ(stored.id, "1");
    EXPECT_EQ(stored.code, "c");
}

TEST_F(RecordTest, SaveFailsOnOtherRulesAndOnASecondClash) {
    save(db, Thing{"1", "one", std::nullopt, 1, 1, std::nullopt});
    save(db, Thing{"2", "two", std::nullopt, 2, 2, std::nullopt});
    struct Case {
        const char* name;
        Thing thing;
        int code;
    };
    // The second case matches row 1 by key but takes row 2's name, a second clash that save does
    // not resolve.
    const Case cases[] = {
        {"broken foreign key", {"3", "three", std::nullopt, 3, 3, "nobody"}, SQLITE_CONSTRAINT_FOREIGNKEY},
        {"update clashes with another row",
         {"1", "two", std::nullopt, 1, 1, std::nullopt},
         SQLITE_CONSTRAINT_UNIQUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            save(db, c.thing);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.extendedResultCode(), c.code);
        }
    }
    // Both failures leave the table as it was: two rows, with row 1 still named "one".
    EXPECT_EQ(all().size(), 2u);
    EXPECT_EQ(fetchByKey<Thing>(db, "1")->name, "one");
}

TEST_F(RecordTest, PlainInsertFailsOnAnyClash) {
    insert(db, Thing{"1", "one", std::nullopt, 1, 1, std::nullopt});
    EXPECT_THROW(insert(db, Thing{"2", "one", std::nullopt, 2, 2, std::nullopt}), DatabaseError);
}

TEST_F(RecordTest, UpdateChangesOnlyTheListedColumnsOfTheRowWithTheSameKey) {
    save(db, Thing{"1", "one", "c", 1, 1, std::nullopt});
    // Only a and code are written, so code becomes NULL and name keeps "one"; without a column
    // list every column is written.
    update(db, Thing{"1", "ignored", std::nullopt, 7, 1, std::nullopt}, {"a", "code"});
    EXPECT_EQ(fetchByKey<Thing>(db, "1"), (Thing{"1", "one", std::nullopt, 7, 1, std::nullopt}));

    update(db, Thing{"1", "all", "d", 8, 9, "p"});
    EXPECT_EQ(fetchByKey<Thing>(db, "1"), (Thing{"1", "all", "d", 8, 9, "p"}));

    // A key with no row throws RecordNotFoundError; an unknown column name throws DatabaseError.
    EXPECT_THROW(update(db, Thing{"missing", "x", std::nullopt, 0, 0, std::nullopt}, {"a"}),
                 RecordNotFoundError);
    EXPECT_THROW(update(db, Thing{"1", "x", std::nullopt, 0, 0, std::nullopt}, {"noSuchColumn"}),
                 DatabaseError);
}

TEST_F(RecordTest, DeleteByKeyTellsWhetherThereWasARow) {
    Thing thing{"1", "one", std::nullopt, 1, 1, std::nullopt};
    save(db, thing);
    EXPECT_TRUE(deleteRecord(db, thing));
    // The row is already gone, so the key-based delete reports false and the fetch finds nothing.
    EXPECT_FALSE(deleteByKey<Thing>(db, "1"));
    EXPECT_FALSE(fetchByKey<Thing>(db, "1"));
}

} // namespace
} // namespace platform::sql
