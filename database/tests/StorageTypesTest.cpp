#include "database/AppDatabase.hpp"
#include "database/BackgroundTaskState.hpp"
#include "database/BackgroundTaskType.hpp"
#include "database/BlobStringArray.hpp"
#include "database/ChannelType.hpp"
#include "database/NotCoded.hpp"
#include "database/PlaylistProcesingState.hpp"
#include "database/PlaylistUpdateFrequency.hpp"
#include "database/TableInfo.hpp"
#include "platform/sql/DecodingError.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace TVKDB {
namespace {

using platform::sql::Blob;
using platform::sql::Database;
using platform::sql::Value;

// For PlaylistProcesingState the loop proves each case's raw value is its index in EnumCases::all,
// so reordering the cases would change what is stored; for ChannelType both 3 and -1 give nullopt,
// so 2 is the highest raw value checked as valid.
TEST(Enumerations, RawValuesAndCaseOrder) {
    EXPECT_EQ(fromRawValue<ChannelType>(2), ChannelType::tvSerie);
    EXPECT_EQ(fromRawValue<ChannelType>(3), std::nullopt);
    EXPECT_EQ(fromRawValue<ChannelType>(-1), std::nullopt);
    EXPECT_EQ(description(ChannelType::vod), "Movies");
    EXPECT_EQ(description(ChannelType::tvSerie), "Tv Series");
    EXPECT_EQ(fromRawValue<PlaylistProcesingState>(7), PlaylistProcesingState::parsing);
    EXPECT_EQ(caseName(PlaylistProcesingState::downloading), "downloading");
    EXPECT_EQ(fromRawValue<PlaylistProcesingState>(8), std::nullopt);
    EXPECT_EQ(fromRawValue<PlaylistUpdateFrequency>(2), PlaylistUpdateFrequency::montly);
    EXPECT_EQ(fromRawValue<BackgroundTaskType>(1), BackgroundTaskType::programmeSectionUpdate);
    EXPECT_EQ(fromRawValue<BackgroundTaskState>(3), std::nullopt);
    for (std::size_t i = 0; i < EnumCases<PlaylistProcesingState>::all.size(); ++i)
        EXPECT_EQ(rawValue(EnumCases<PlaylistProcesingState>::all[i]), static_cast<std::int64_t>(i));
}

// The case is bound as its raw integer 2, and a stored integer with no matching case or a text
// value makes fetchOne throw DecodingError rather than return an empty optional.
TEST(Enumerations, BindAsIntegersAndReadOnlyFromKnownRawValues) {
    Database db(":memory:", {}, Database::Role::serial);
    db.execute("CREATE TABLE t (v INTEGER)");
    db.execute("INSERT INTO t VALUES (?)", {ChannelType::tvSerie});
    EXPECT_EQ(db.fetchInt("SELECT v FROM t"), 2);
    EXPECT_EQ(db.fetchOne<ChannelType>("SELECT v FROM t"), ChannelType::tvSerie);
    db.execute("UPDATE t SET v = 3");
    EXPECT_THROW(db.fetchOne<ChannelType>("SELECT v FROM t"), platform::sql::DecodingError);
    db.execute("UPDATE t SET v = 'live'");
    EXPECT_THROW(db.fetchOne<ChannelType>("SELECT v FROM t"), platform::sql::DecodingError);
}

// Each TableInfo holds the column index, name, declared type and a flag, compared in that order.
// An unknown table gives an empty list rather than an error, hasColumn compares names
// case-sensitively so "isnew" misses "IsNew", and a row lacking the fourth column fails to decode.
TEST(TableInfo, ReadsTheFourColumnsOfTheTableInfoPragma) {
    auto db = AppDatabase::empty();
    auto columns = db.read([](Database& c) { return TableInfo::ofTable(c, "DbLockedItem"); });
    EXPECT_EQ(columns, (std::vector<TableInfo>{{0, "Id", "TEXT", true}, {1, "EntityUrn", "TEXT", true}}));
    EXPECT_TRUE(db.read([](Database& c) { return TableInfo::ofTable(c, "NoSuchTable").empty(); }));
    EXPECT_TRUE(db.read([](Database& c) { return TableInfo::hasColumn(c, "DbChannel", "IsNew"); }));
    EXPECT_FALSE(db.read([](Database& c) { return TableInfo::hasColumn(c, "DbChannel", "isnew"); }));
    EXPECT_THROW(db.read([](Database& c) {
        return c.fetchAll<TableInfo>("SELECT 0 AS cid, 'x' AS name, 'TEXT' AS type");
    }),
                 platform::sql::DecodingError)
        << "all four are required";
}

// A non-empty list is written as JSON text inside a blob, with the inner quotes escaped and the
// non-ASCII letter kept as its UTF-8 bytes; a default-constructed list is written as NULL.
TEST(BlobStringArray, StoredAsAJsonArrayBlobOrNull) {
    BlobStringArray values{std::vector<std::string>{"a", "ä \"quoted\""}};
    auto stored = values.databaseValue();
    ASSERT_NE(stored.blob(), nullptr);
    EXPECT_EQ(std::string(stored.blob()->begin(), stored.blob()->end()), R"(["a","ä \"quoted\""])");
    EXPECT_EQ(BlobStringArray::fromDatabaseValue(stored), values);
    EXPECT_TRUE(BlobStringArray{}.databaseValue().isNull());
}

// Text is read the same way as a blob. Malformed JSON, an object or non-string elements give a
// default BlobStringArray, which differs from one holding an empty vector, while an integer value
// gives nullopt.
TEST(BlobStringArray, ReadsBlobOrTextAndTreatsOtherContentAsAnAbsentList) {
    struct Case {
        const char* name;
        Value value;
        std::optional<BlobStringArray> expected;
    };
    auto blob = [](std::string text) {
        return Value(Blob(text.begin(), text.end()));
    };
    const Case cases[] = {
        {"text", Value(R"(["x"])"), BlobStringArray{std::vector<std::string>{"x"}}},
        {"empty array", blob("[]"), BlobStringArray{std::vector<std::string>{}}},
        {"not JSON", blob("[\"x\""), BlobStringArray{}},
        {"an object", blob(R"({"a":"b"})"), BlobStringArray{}},
        {"numbers", blob("[1,2]"), BlobStringArray{}},
        {"integer column", Value(5), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlobStringArray::fromDatabaseValue(c.value), c.expected);
    }
}

// Starts empty and compares equal by the held value.
TEST(NotCoded, HoldsAnOptionalValue) {
    NotCoded<bool> flag;
    EXPECT_FALSE(flag.value.has_value());
    flag.value = true;
    EXPECT_EQ(flag, NotCoded<bool>{true});
}

} // namespace
} // namespace TVKDB
