/*
 * Tests SectionDao against the seeded QueryCatalogue. It covers channel counts per section and
 * type, listing the sections of a playlist that hold channels, searching sections by name with
 * LIKE, and batch inserts. Each test starts from its own fresh database and catalogue. Some tests
 * also check the exact SQL text through the statement trace, since the placement of WHERE and AND
 * is part of the expected query.
 */
#include "database/SectionDao.hpp"

#include "database/BatchInsertError.hpp"
#include "database/EntityUrn.hpp"
#include "database/LockedItemDao.hpp"
#include "database/PlaylistDao.hpp"
#include "database/tests/QueryCatalogue.hpp"
#include "database/tests/QueryTestDatabase.hpp"
#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/DecodingError.hpp"
#include "platform/sql/Record.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>

namespace TVKDB::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// database is declared before catalogue, so it is built first; seed needs it already open.
class SectionDaoTest : public ::testing::Test {
protected:
    QueryTestDatabase database;
    QueryCatalogue catalogue = QueryCatalogue::seed(database);
};

TEST_F(SectionDaoTest, ChannelCountOfASectionByType) {
    struct Case {
        const char* what;
        Uuid section;
        std::optional<ChannelType> type;
        std::int64_t expected;
    };
    // Counts follow the seed: News holds three live channels and one film. Films holds five vod
    // channels whatever the case of their indexable names. Series holds six episodes, Lost without
    // numbers included. An empty or unknown section counts 0.
    const Case cases[] = {
        {"all types", catalogue.news, std::nullopt, 4},
        {"live only", catalogue.news, ChannelType::live, 3},
        {"films in a live section", catalogue.news, ChannelType::vod, 1},
        {"no series", catalogue.news, ChannelType::tvSerie, 0},
        {"films, ext ones included", catalogue.films, ChannelType::vod, 5},
        {"episodes", catalogue.series, ChannelType::tvSerie, 6},
        {"section without channels", catalogue.empty, std::nullopt, 0},
        {"section without channels, typed", catalogue.empty, ChannelType::vod, 0},
        {"unknown section", Uuid::random(), std::nullopt, 0},
    };
    database.read([&](platform::sql::Database& db) {
        for (const auto& c : cases)
            EXPECT_EQ(SectionDao::channelCount(db, c.section, c.type), c.expected) << c.what;
    });
}

TEST_F(SectionDaoTest, ChannelCountAppendsTheTypeOnTheSameLine) {
    database.read([&](platform::sql::Database& db) {
        SectionDao::channelCount(db, catalogue.news, ChannelType::live);
    });
    // The type condition must follow the WHERE on the same line. The returned text keeps its
    // leading blanks, which is why the expected string begins with spaces.
    EXPECT_EQ(database.lastStatementStartingWith("SELECT COUNT(*) FROM DbSection"),
              "    SELECT COUNT(*) FROM DbSection s\n    JOIN DbChannel c on c.SectionId=s.Id\n"
              "    WHERE s.Id = :sectionId    AND c.channelType = :type");
}

struct Listing {
    const char* what;
    bool beta;
    std::optional<ChannelType> type;
    std::vector<std::string> expected;
};
// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const Listing& value, std::ostream* out) {
    *out << value.what;
}

class SectionListingTest : public SectionDaoTest, public ::testing::WithParamInterface<Listing> {};

TEST_P(SectionListingTest, ListsSectionsHoldingChannelsInOrder) {
    const auto& listing = GetParam();
    auto sections = database.read([&](platform::sql::Database& db) {
        return SectionDao::byPlaylistAndType(db, listing.beta ? catalogue.beta : catalogue.alpha,
                                             listing.type);
    });
    EXPECT_THAT(namesOf(sections), ElementsAreArray(listing.expected));
    for (const auto& section : sections) {
        // isLocked must be filled in for every listed section. Only Films reads true: the lock on
        // the Alpha playlist does not make its sections read as locked.
        ASSERT_TRUE(section.isLocked.value.has_value());
        EXPECT_EQ(*section.isLocked.value, section.id == catalogue.films) << section.name;
        EXPECT_EQ(section.playlistId, listing.beta ? catalogue.beta : catalogue.alpha);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SectionListingTest,
    ::testing::Values(Listing{"AlphaAnyType", false, std::nullopt, {"News", "Films", "Series"}},
                      Listing{"AlphaLive", false, ChannelType::live, {"News"}},
                      Listing{"AlphaFilms", false, ChannelType::vod, {"News", "Films"}},
                      Listing{"AlphaSeries", false, ChannelType::tvSerie, {"Series"}},
                      Listing{"BetaAnyType", true, std::nullopt, {"Kid's Corner"}},
                      Listing{"BetaSeries", true, ChannelType::tvSerie, {"Kid's Corner"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SectionDaoTest, ListingOfAnUnknownPlaylistIsEmpty) {
    database.read([&](platform::sql::Database& db) {
        EXPECT_THAT(SectionDao::byPlaylistAndType(db, Uuid::random()), IsEmpty());
    });
}

TEST_F(SectionDaoTest, UnlockedSectionReadsFalse) {
    database.write([&](platform::sql::Database& db) {
        // With the only section lock removed, every section must read an explicit false, not an
        // empty value.
        LockedItemDao::deleteByEntityUrn(EntityUrn::fromUuid(catalogue.films, EntityUrnType::section), db);
    });
    auto sections = database.read(
        [&](platform::sql::Database& db) { return SectionDao::byPlaylistAndType(db, catalogue.alpha); });
    ASSERT_EQ(sections.size(), 3u);
    for (const auto& section : sections)
        EXPECT_EQ(section.isLocked.value, false) << section.name;
}

struct Search {
    const char* what;
    std::string text;
    std::optional<ChannelType> type;
    // any means no playlist filter is passed, so sections of both playlists can match.
    enum class In { any, alpha, beta } playlist;
    std::vector<std::string> expected;
};
void PrintTo(const Search& value, std::ostream* out) {
    *out << value.what;
}

class SectionSearchTest : public SectionDaoTest, public ::testing::WithParamInterface<Search> {};

TEST_P(SectionSearchTest, FindsSectionsByNameInOrder) {
    const auto& search = GetParam();
    std::optional<Uuid> playlist;
    if (search.playlist == Search::In::alpha)
        playlist = catalogue.alpha;
    else if (search.playlist == Search::In::beta)
        playlist = catalogue.beta;
    auto sections = database.read([&](platform::sql::Database& db) {
        return SectionDao::search(db, search.text, search.type, playlist);
    });
    EXPECT_THAT(namesOf(sections), ElementsAreArray(search.expected));
    for (const auto& section : sections)
        EXPECT_EQ(section.isLocked.value, section.id == catalogue.films) << section.name;
}

using In = Search::In;
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionSearchTest,
    ::testing::Values(
        Search{"EmptyTextInPlaylist", "", std::nullopt, In::alpha, {"News", "Films", "Series"}},
        Search{"EmptyTextEverywhere", "", std::nullopt, In::any, {"Kid's Corner", "News", "Films", "Series"}},
        Search{"EmptyTextFilms", "", ChannelType::vod, In::alpha, {"News", "Films"}},
        Search{"EmptyTextLiveEverywhere", "", ChannelType::live, In::any, {"Kid's Corner", "News"}},
        Search{"IgnoresAsciiCase", "FILM", std::nullopt, In::any, {"Films"}},
        Search{"Substring", "er", std::nullopt, In::any, {"Kid's Corner", "Series"}},
        Search{"UnderscoreMatchesOneCharacter", "N_ws", std::nullopt, In::any, {"News"}},
        Search{"UnderscoreNeedsACharacter", "Film_", std::nullopt, In::any, {"Films"}},
        Search{"PercentMatchesARun", "F%s", std::nullopt, In::any, {"Films"}},
        Search{"Quote", "Kid's", std::nullopt, In::any, {"Kid's Corner"}},
        Search{"LoneQuote", "'", std::nullopt, In::any, {"Kid's Corner"}},
        Search{"DoubleQuote", "\"", std::nullopt, In::any, {}},
        Search{"InjectionIsJustText", "' OR 1=1 --", std::nullopt, In::any, {}},
        Search{"OtherPlaylist", "News", std::nullopt, In::beta, {}},
        Search{"TypeTheSectionLacks", "Series", ChannelType::live, In::alpha, {}},
        Search{"SectionWithoutChannels", "Empty", std::nullopt, In::any, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// A 60,000-character text exceeds SQLite's LIKE pattern length limit. The search returns an empty
// result instead of throwing, with or without the other filters.
TEST_F(SectionDaoTest, ASearchTextLongerThanTheLikeLimitFindsNothing) {
    database.read([&](platform::sql::Database& db) {
        EXPECT_TRUE(SectionDao::search(db, std::string(60'000, 'a')).empty());
        EXPECT_TRUE(
            SectionDao::search(db, std::string(60'000, 'a'), ChannelType::live, catalogue.alpha).empty());
    });
}

TEST_F(SectionDaoTest, SearchOpensTheNameConditionWithWhereOrAnd) {
    database.read([&](platform::sql::Database& db) {
        SectionDao::search(db, "x", ChannelType::live, catalogue.alpha);
    });
    auto withPlaylist = database.lastStatementStartingWith("SELECT s.*");
    // The first condition opens with WHERE and each following one with AND, whichever filters are
    // present, and the ORDER BY comes after the closing parenthesis.
    EXPECT_THAT(withPlaylist,
                HasSubstr("JOIN DbChannel c ON c.SectionId=s.Id    WHERE s.PlaylistId=:playlistId"
                          "    AND s.Name LIKE :name    AND c.ChannelType=:channelType\n)"));
    EXPECT_THAT(withPlaylist, EndsWith(")    ORDER BY s.[Order] ASC"));

    database.read([&](platform::sql::Database& db) { SectionDao::search(db, "x"); });
    EXPECT_THAT(database.lastStatementStartingWith("SELECT s.*"),
                HasSubstr("JOIN DbChannel c ON c.SectionId=s.Id    WHERE s.Name LIKE :name\n)"));
}

TEST_F(SectionDaoTest, InsertBatchOfNothingStoresNothing) {
    database.write([](platform::sql::Database& db) { SectionDao::insertBatch(db, {}); });
    // An empty batch leaves the five seeded sections untouched.
    database.read(
        [](platform::sql::Database& db) { EXPECT_EQ(db.fetchInt("SELECT COUNT(*) FROM DbSection"), 5); });
}

TEST_F(SectionDaoTest, InsertBatchSkipsAnExistingIdAndKeepsNamesakes) {
    database.write([&](platform::sql::Database& db) {
        // The first row reuses the News id and is skipped, not applied as an update, so name and
        // order stay "News" and 1. The second row shares only the name and is stored, giving two
        // sections named News.
        SectionDao::insertBatch(db, {SectionDao{catalogue.news, "Renamed", 9, catalogue.alpha},
                                     SectionDao{Uuid::random(), "News", 7, catalogue.alpha}});
    });
    database.read([&](platform::sql::Database& db) {
        auto news = platform::sql::fetchByKey<SectionDao>(db, catalogue.news);
        ASSERT_TRUE(news);
        EXPECT_EQ(news->name, "News");
        EXPECT_EQ(news->order, 1);
        EXPECT_EQ(db.fetchInt("SELECT COUNT(*) FROM DbSection WHERE Name = 'News'"), 2);
    });
}

TEST_F(SectionDaoTest, InsertBatchStoresEveryFieldAsGiven) {
    const SectionDao section{Uuid::random(), "Dokus", 42, catalogue.beta};
    database.write([&](platform::sql::Database& db) { SectionDao::insertBatch(db, {section}); });
    database.read([&](platform::sql::Database& db) {
        EXPECT_EQ(platform::sql::fetchByKey<SectionDao>(db, section.id), section);
        auto row = db.fetchOne("SELECT Id, PlaylistId FROM DbSection WHERE Id = ?", {section.id});
        ASSERT_TRUE(row);
        // Ids are stored as lower-case text, both for the row's own id and for the playlist it
        // points at.
        EXPECT_EQ(row->get<std::string>("Id"), section.id.lowercaseString());
        EXPECT_EQ(row->get<std::string>("PlaylistId"), catalogue.beta.lowercaseString());
    });
}

TEST_F(SectionDaoTest, InsertBatchReportsABrokenForeignKeyAndStoresTheOtherRows) {
    std::vector<SectionDao> sections{SectionDao{Uuid::random(), "First", 0, catalogue.beta},
                                     SectionDao{Uuid::random(), "Orphan", 1, Uuid::random()},
                                     SectionDao{Uuid::random(), "Third", 2, catalogue.beta}};
    database.write([&](platform::sql::Database& db) {
        try {
            SectionDao::insertBatch(db, sections);
            ADD_FAILURE() << "no BatchInsertError";
        } catch (const BatchInsertError& error) {
            ASSERT_EQ(error.errors().size(), 1u);
            EXPECT_EQ(error.errors()[0].row, 1u);
            try {
                std::rethrow_exception(error.errors()[0].error);
            } catch (const platform::sql::DatabaseError& rowError) {
                EXPECT_EQ(rowError.extendedResultCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
            }
        }
    });
    database.read([&](platform::sql::Database& db) {
        EXPECT_TRUE(platform::sql::existsByKey<SectionDao>(db, sections[0].id));
        EXPECT_FALSE(platform::sql::existsByKey<SectionDao>(db, sections[1].id));
        EXPECT_TRUE(platform::sql::existsByKey<SectionDao>(db, sections[2].id));
    });
}

TEST_F(SectionDaoTest, ARowThatDoesNotReadFailsTheListing) {
    database.write([&](platform::sql::Database& db) {
        // The section id is not a valid Uuid. A channel is added so the section qualifies for
        // listing and search, and reading its Id then makes the whole call throw.
        db.execute(
            "INSERT INTO DbSection (Id, Name, [Order], PlaylistId) VALUES ('not-an-id', 'Broken', 5, ?)",
            {catalogue.alpha});
        db.execute(
            "INSERT INTO DbChannel (Id, IndexableName, Url, Name, NameRaw, [Order], IsFavourite, SectionId, "
            "ChannelType) VALUES (?, 'x', 'http://x', 'X', 'X', 0, 0, 'not-an-id', 0)",
            {Uuid::random()});
    });
    database.read([&](platform::sql::Database& db) {
        EXPECT_THROW(SectionDao::byPlaylistAndType(db, catalogue.alpha), platform::sql::DecodingError);
        EXPECT_THROW(SectionDao::search(db, "Broken"), platform::sql::DecodingError);
    });
}

} // namespace
} // namespace TVKDB::testing
