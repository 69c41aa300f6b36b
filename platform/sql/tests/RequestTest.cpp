/*
 * Tests how Request<Item> builds and runs queries against a four-row table: exact and
 * collation-aware filters, NULL filters, ordering, limits, counts, existence checks, deletion
 * counts and bound parameters. Google Test builds a new fixture for each test, so each test gets a
 * new in-memory database, and deletions in one test never reach another.
 */
#include "platform/sql/Request.hpp"

#include "platform/sql/Database.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::sql {
namespace {

struct Item {
    static constexpr std::string_view databaseTableName = "Items";
    std::int64_t id;
    std::string name;
    std::optional<std::string> tag;

    // Column names are looked up without regard to case, so "id" and "name" read the table's Id
    // and Name columns, and a NULL Tag becomes an empty optional.
    static Item fromRow(const Row& row) {
        return Item{row.get<std::int64_t>("id"), row.get<std::string>("name"),
                    row.getOptional<std::string>("tag")};
    }
};

class RequestTest : public ::testing::Test {
protected:
    RequestTest()
        : db(":memory:", Configuration{}, Database::Role::serial) {
        db.execute("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name TEXT, Tag TEXT);"
                   "INSERT INTO Items VALUES (1, 'Ärger', 'x'), (2, 'ärger', NULL), (3, 'other', 'x'), (4, "
                   "'ÄRGER', 'y');");
    }
    // Collects the ids of the fetched rows in the order they are returned, so each expectation
    // also checks the ordering.
    std::vector<std::int64_t> ids(const Request<Item>& request) {
        std::vector<std::int64_t> result;
        for (const auto& item : request.fetchAll(db))
            result.push_back(item.id);
        return result;
    }
    Database db;
};

TEST_F(RequestTest, FiltersCompareExactlyOrUnderTheUnicodeCollation) {
    EXPECT_EQ(ids(Request<Item>().filter("name", "ärger")), (std::vector<std::int64_t>{2}));
    // Under the collation, the three spellings of the same word in rows 1, 2 and 4 all match,
    // while the exact comparison above matches only row 2.
    EXPECT_EQ(ids(Request<Item>().filter("name", "ärger", unicodeCaseInsensitiveCollation).order("id")),
              (std::vector<std::int64_t>{1, 2, 4}));
    EXPECT_EQ(
        ids(Request<Item>().filter("name", "ärger", unicodeCaseInsensitiveCollation).filter("tag", "x")),
        (std::vector<std::int64_t>{1}));
    EXPECT_EQ(ids(Request<Item>().filter("tag", std::nullopt)), (std::vector<std::int64_t>{2}));
}

TEST_F(RequestTest, OrderingAndLimit) {
    EXPECT_EQ(ids(Request<Item>().order("id", Ordering::descending).limit(2)),
              (std::vector<std::int64_t>{4, 3}));
    // Ascending order puts NULL first in SQLite. The result is row 2, then the two x rows by
    // descending id (3, 1), then row 4.
    EXPECT_EQ(ids(Request<Item>().order("tag").order("id", Ordering::descending)),
              (std::vector<std::int64_t>{2, 3, 1, 4}));
    auto first = Request<Item>().order("id", Ordering::descending).fetchOne(db);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, 4);
    EXPECT_FALSE(Request<Item>().filter("name", "nobody").fetchOne(db));
}

TEST_F(RequestTest, CountAndExistence) {
    EXPECT_EQ(Request<Item>().fetchCount(db), 4);
    EXPECT_EQ(Request<Item>().filter("tag", "x").fetchCount(db), 2);
    // Counting honours the limit: of four rows, at most three are counted.
    EXPECT_EQ(Request<Item>().limit(3).fetchCount(db), 3);
    EXPECT_TRUE(Request<Item>().filter("name", "ÄRGER").exists(db));
    EXPECT_FALSE(Request<Item>().filter("name", "ärgern", unicodeCaseInsensitiveCollation).exists(db));
}

TEST_F(RequestTest, DeleteGivesTheNumberOfDeletedRows) {
    EXPECT_EQ(Request<Item>().filter("name", "nobody").deleteAll(db), 0);
    // The collation matches rows 1, 2 and 4. Ordered by id and limited to two, only rows 1 and 2
    // are deleted, which leaves 3 and 4.
    EXPECT_EQ(Request<Item>()
                  .filter("name", "ÄRGER", unicodeCaseInsensitiveCollation)
                  .order("id")
                  .limit(2)
                  .deleteAll(db),
              2);
    EXPECT_EQ(ids(Request<Item>().order("id")), (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(Request<Item>().deleteAll(db), 2);
}

TEST_F(RequestTest, ValuesAreBoundNeverSplicedIntoTheText) {
    auto request = Request<Item>().filter("name", "x' OR '1'='1").tableRequest();
    EXPECT_EQ(request.selectSql(), "SELECT * FROM \"Items\" WHERE \"name\" = ?");
    // The quoted text is compared as a plain value, and no name equals it.
    EXPECT_EQ(Request<Item>().filter("name", "x' OR '1'='1").fetchCount(db), 0);
}

} // namespace
} // namespace platform::sql
