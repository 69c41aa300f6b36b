/*
 * Tests argument binding against an in-memory serial connection. It covers how each Value kind is
 * stored and read back, and named, positional and list arguments. It also covers misuse errors for
 * missing or surplus values, texts of several statements sharing one argument list, and SqlText's
 * list expansion and identifier quoting.
 */
#include "platform/sql/Database.hpp"
#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/SqlText.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <string>

namespace platform::sql {
namespace {

enum class Colour { red = 3, blue = 7 };

class ArgumentsTest : public ::testing::Test {
protected:
    ArgumentsTest()
        : db(":memory:", Configuration{}, Database::Role::serial) {
        // Columns without a declared type apply no affinity, so each value keeps its own storage
        // class.
        db.execute("CREATE TABLE t (a, b)");
    }
    Database db;
};

TEST_F(ArgumentsTest, EveryValueKindIsStoredWithItsStorageClass) {
    struct Case {
        const char* name;
        Value value;
        const char* storageClass;
        std::string asText;
    };
    const Case cases[] = {
        {"text", Value("héllo"), "text", "héllo"},
        {"string_view", Value(std::string_view("view")), "text", "view"},
        {"integer", Value(42), "integer", "42"},
        {"negative 64-bit", Value(std::int64_t{-9223372036854775807LL}), "integer", "-9223372036854775807"},
        {"real", Value(2.5), "real", "2.5"},
        {"true", Value(true), "integer", "1"},
        {"false", Value(false), "integer", "0"},
        {"null", Value(), "null", ""},
        {"empty optional", Value(std::optional<int>{}), "null", ""},
        {"full optional", Value(std::optional<std::string>("x")), "text", "x"},
        {"enum", Value(Colour::blue), "integer", "7"},
        {"blob", Value(Blob{0x61, 0x00, 0x62}), "blob", std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("DELETE FROM t");
        db.execute("INSERT INTO t (a) VALUES (?)", {c.value});
        // CAST AS BLOB shows the stored bytes: 42 gives "42", and the blob keeps its zero byte,
        // hence the 3-byte string.
        auto row = db.fetchOne("SELECT typeof(a) AS kind, CAST(a AS BLOB) AS raw, a FROM t");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->get<std::string>("kind"), c.storageClass);
        EXPECT_EQ((*row)[2], c.value) << "the value reads back unchanged";
        // CAST of NULL stays NULL, so raw bytes are checked only for values.
        if (!c.value.isNull()) {
            EXPECT_EQ(row->get<std::string>("raw"), c.asText);
        }
    }
}

TEST_F(ArgumentsTest, UnsignedValuesBeyondTheSigned64BitRangeAreRejected) {
    // 1<<63 is one above INT64_MAX, so construction throws; 42 fits and equals the int-built
    // Value.
    EXPECT_THROW(Value(std::uint64_t{1} << 63), std::out_of_range);
    EXPECT_EQ(Value(std::uint64_t{42}), Value(42));
}

TEST_F(ArgumentsTest, NamedArgumentsServeEveryPlaceWithTheirName) {
    // Both :x places take 5, so this row has a = b. The next row has a = 1 and b = 'z', so the
    // count below is 1.
    db.execute("INSERT INTO t (a, b) VALUES (:x, :x)", Arguments::named({{"x", 5}}));
    // A name given with or without its colon serves the same placeholder.
    db.execute("INSERT INTO t (a, b) VALUES (:x, :y)", Arguments::named({{":x", 1}, {"y", "z"}}));
    EXPECT_EQ(db.fetchInt("SELECT COUNT(*) FROM t WHERE a = b"), 1);
    EXPECT_EQ(db.fetchInt("SELECT a FROM t WHERE b = :b", Arguments::named({{"b", "z"}})), 1);
}

TEST_F(ArgumentsTest, SetReplacesAnEarlierValueOfTheSameName) {
    Arguments arguments;
    // "x" and ":x" are one name, so 2 replaces 1 and one entry remains.
    arguments.set("x", 1).set(":x", 2);
    ASSERT_NE(arguments.find("x"), nullptr);
    EXPECT_EQ(*arguments.find("x"), Value(2));
    EXPECT_EQ(arguments.namedValues().size(), 1u);
}

TEST_F(ArgumentsTest, MissingAndSurplusArgumentsAreMisuseErrors) {
    struct Case {
        const char* sql;
        Arguments arguments;
    };
    // In turn: no value at all, one positional value too many, a named value with no placeholder
    // while :a gets nothing, and two statements sharing a single value.
    const Case cases[] = {
        {"INSERT INTO t (a) VALUES (?)", {}},
        {"INSERT INTO t (a) VALUES (?)", {1, 2}},
        {"INSERT INTO t (a) VALUES (:a)", Arguments::named({{"b", 1}})},
        {"SELECT ?; SELECT ?", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            db.execute(c.sql, c.arguments);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.resultCode(), SQLITE_MISUSE);
        }
    }
    EXPECT_THROW(db.fetchAll("SELECT ?", {1, 2}), DatabaseError);
}

TEST_F(ArgumentsTest, SeveralStatementsRunInOrderAndConsumePositionalArgumentsInTurn) {
    // The positional values 1, 2, 2 go to the first insert, the second insert and the update's "?"
    // in turn. So only the row with a = 2 gets b, and the row with a = 1 keeps NULL.
    db.execute("INSERT INTO t (a) VALUES (?);\n"
               "-- a comment between statements\n"
               "INSERT INTO t (a) VALUES (?);  UPDATE t SET b = :b WHERE a = ?;",
               Arguments{1, 2, 2}.set("b", "second"));
    auto rows = db.fetchAll("SELECT a, b FROM t ORDER BY a");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0][1].isNull());
    EXPECT_EQ(rows[1].get<std::string>("b"), "second");
}

TEST_F(ArgumentsTest, AFailingStatementStopsTheTextThere) {
    EXPECT_THROW(
        db.execute(
            "INSERT INTO t (a) VALUES (1); INSERT INTO nowhere VALUES (2); INSERT INTO t (a) VALUES (3);"),
        DatabaseError);
    // The first insert stays and the third never runs, leaving one row.
    EXPECT_EQ(db.fetchInt("SELECT COUNT(*) FROM t"), 1);
}

TEST_F(ArgumentsTest, ListArgumentsExpandToOneValuePerElement) {
    for (int i = 1; i <= 5; ++i)
        db.execute("INSERT INTO t (a, b) VALUES (?, ?)", {i, "n" + std::to_string(i)});

    Arguments arguments;
    // Rows 1 to 5 against IN (2, 4, 9) with a > 1 leave 2 and 4, hence 2.
    arguments.setList("ids", {2, 4, 9}).set("floor", 1);
    EXPECT_EQ(db.fetchInt("SELECT COUNT(*) FROM t WHERE a IN (:ids) AND a > :floor", arguments), 2);

    Arguments none;
    // An empty list still runs and matches nothing.
    none.setList("ids", {});
    EXPECT_EQ(db.fetchInt("SELECT COUNT(*) FROM t WHERE a IN (:ids)", none), 0);
}

TEST(SqlText, ListExpansionLeavesLiteralsQuotedNamesAndCommentsAlone) {
    Arguments arguments;
    arguments.setList("ids", {1, 2});
    // Only the bare :ids in the IN is expanded. Literals, quoted names and comments stay as
    // written, and :idsOther is a different, longer name.
    auto expanded = SqlText::expandLists("SELECT ':ids', \":ids\", [:ids] -- :ids\n"
                                         "FROM t /* :ids */ WHERE a IN (:ids) AND b = :idsOther",
                                         arguments);
    EXPECT_EQ(expanded.sql, "SELECT ':ids', \":ids\", [:ids] -- :ids\n"
                            "FROM t /* :ids */ WHERE a IN (:ids__0,:ids__1) AND b = :idsOther");
    ASSERT_NE(expanded.arguments.find("ids__1"), nullptr);
    EXPECT_EQ(*expanded.arguments.find("ids__1"), Value(2));
}

TEST(SqlText, QuotedIdentifiersDoubleInnerQuotes) {
    EXPECT_EQ(SqlText::quoteIdentifier("Order"), "\"Order\"");
    // An inner double quote is doubled inside the quoting quotes.
    EXPECT_EQ(SqlText::quoteIdentifier("a\"b"), "\"a\"\"b\"");
}

} // namespace
} // namespace platform::sql
