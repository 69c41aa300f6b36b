/*
 * Tests how Row reads columns by name, converts SQLite values and reports each failure as a
 * DecodingError kind. Lookups ignore case and take the leftmost of duplicate names. Required reads
 * throw on missing, NULL or mismatched values, while optional reads give nullopt only for missing
 * or NULL ones. The last test covers the database's fetch helpers for plain types.
 */
#include "platform/sql/Row.hpp"

#include "platform/sql/Database.hpp"
#include "platform/sql/DecodingError.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace platform::sql {
namespace {

class RowTest : public ::testing::Test {
protected:
    RowTest()
        : db(":memory:", Configuration{}, Database::Role::serial) {}

    // Dereferences the first row, so the statement must return at least one row.
    Row row(const std::string& select) { return *db.fetchOne(select); }

    Database db;
};

TEST_F(RowTest, ColumnsAreFoundByNameWithoutRegardToCase) {
    auto r = row("SELECT 1 AS LastModifiedDate, 'x' AS m3uUrl");
    EXPECT_EQ(r.get<int>("lastModifiedDate"), 1);
    EXPECT_EQ(r.get<int>("LASTMODIFIEDDATE"), 1);
    EXPECT_EQ(r.get<std::string>("M3UUrl"), "x");
    EXPECT_FALSE(r.hasColumn("lastModified"));
}

TEST_F(RowTest, WithDuplicateNamesTheLeftmostColumnWins) {
    auto r = row("SELECT 1 AS id, 2 AS ID");
    EXPECT_EQ(r.get<int>("Id"), 1);
}

TEST_F(RowTest, RequiredFieldsFailWithTheKindOfProblem) {
    // 3000000000 is beyond the largest int, 2147483647, so reading it as int must fail rather than
    // wrap.
    auto r = row("SELECT NULL AS n, 'text' AS t, 2.5 AS r, 3000000000 AS big");
    struct Case {
        const char* name;
        std::function<void()> read;
        DecodingError::Kind kind;
    };
    const Case cases[] = {
        {"missing column", [&] { (void)r.get<int>("absent"); }, DecodingError::Kind::columnNotFound},
        {"NULL", [&] { (void)r.get<int>("n"); }, DecodingError::Kind::valueIsNull},
        {"text as integer", [&] { (void)r.get<std::int64_t>("t"); }, DecodingError::Kind::valueMismatch},
        {"fraction as integer", [&] { (void)r.get<std::int64_t>("r"); }, DecodingError::Kind::valueMismatch},
        {"too big for int", [&] { (void)r.get<int>("big"); }, DecodingError::Kind::valueMismatch},
        {"text as bool", [&] { (void)r.get<bool>("t"); }, DecodingError::Kind::valueMismatch},
        {"real as text", [&] { (void)r.get<std::string>("r"); }, DecodingError::Kind::valueMismatch},
    };
    // Each read must throw. SCOPED_TRACE names the failing case, and a read that returns normally
    // adds a failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            ADD_FAILURE() << "no error";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind);
        }
    }
}

TEST_F(RowTest, OptionalFieldsAreAbsentForNullOrMissingButStillRejectWrongValues) {
    auto r = row("SELECT NULL AS n, 'text' AS t, 7 AS i");
    EXPECT_EQ(r.getOptional<int>("n"), std::nullopt);
    EXPECT_EQ(r.getOptional<int>("absent"), std::nullopt);
    EXPECT_EQ(r.getOptional<int>("i"), 7);
    // Text in an integer column is still an error, not an absent value.
    EXPECT_THROW((void)r.getOptional<int>("t"), DecodingError);
}

TEST_F(RowTest, NumbersConvertBetweenIntegerAndRealWhenNothingIsLost) {
    // Integers widen to double. A real becomes an integer only when it is whole, so 120.0 reads as
    // 120 while 2.5 fails in the test above.
    auto r = row("SELECT 120 AS i, 95.5 AS r, 120.0 AS whole, 5 AS flag, 0 AS off");
    EXPECT_EQ(r.get<double>("i"), 120.0);
    EXPECT_EQ(r.get<double>("r"), 95.5);
    EXPECT_EQ(r.get<int>("whole"), 120);
    EXPECT_TRUE(r.get<bool>("flag")) << "any non-zero integer is true";
    EXPECT_FALSE(r.get<bool>("off"));
}

TEST_F(RowTest, FetchOfPlainTypesReadsTheFirstColumn) {
    db.execute("CREATE TABLE names (n TEXT); INSERT INTO names VALUES ('b'), ('a');");
    EXPECT_EQ(db.fetchAll<std::string>("SELECT n FROM names ORDER BY n"),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(db.fetchOne<std::string>("SELECT n FROM names WHERE n = 'z'"), std::nullopt);
    // A NULL value and an empty result both give nullopt.
    EXPECT_EQ(db.fetchInt("SELECT NULL"), std::nullopt);
    EXPECT_EQ(db.fetchInt("SELECT 1 WHERE 0"), std::nullopt);
}

} // namespace
} // namespace platform::sql
