#include "database/ChannelDao.hpp"

#include "database/BatchInsertError.hpp"
#include "database/EntityUrn.hpp"
#include "database/LockedItemDao.hpp"
#include "database/SectionDao.hpp"
#include "database/tests/QueryCatalogue.hpp"
#include "database/tests/QueryTestDatabase.hpp"
#include "database/tests/SeededQueryTest.hpp"
#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/DecodingError.hpp"
#include "platform/sql/Record.hpp"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>

namespace TVKDB::testing {
namespace {

using ::testing::AnyOfArray;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::IsEmpty;

class ChannelDaoTest : public SeededQueryTest {
protected:
    std::vector<ChannelDao> fillSection(const Uuid& section, int films) {
        std::vector<ChannelDao> channels;
        for (int i = films; i > 0; --i) {
            std::string name = "Film " + std::to_string(i);
            channels.push_back(QueryCatalogue::makeChannel(section, ChannelType::vod, name, name, "avi", i));
        }
        database.write([&](platform::sql::Database& db) { ChannelDao::insertBatch(db, channels); });
        return channels;
    }
};

struct SectionListing {
    const char* what;
    const char* section;
    ChannelType type;
    std::int64_t limit;
    std::vector<std::string> expected;
};
void PrintTo(const SectionListing& value, std::ostream* out) {
    *out << value.what;
}

class BySectionAndTypeTest : public ChannelDaoTest, public ::testing::WithParamInterface<SectionListing> {};

TEST_P(BySectionAndTypeTest, ListsTheSectionsChannelsOfTheType) {
    const auto& listing = GetParam();
    const std::map<std::string, Uuid> sections{{"News", catalogue.news},
                                               {"Films", catalogue.films},
                                               {"Series", catalogue.series},
                                               {"Empty", catalogue.empty}};
    auto channels = database.read([&](platform::sql::Database& db) {
        return ChannelDao::bySectionAndType(db, sections.at(listing.section), listing.type, listing.limit);
    });
    EXPECT_THAT(rawNamesOf(channels), ElementsAreArray(listing.expected));
    expectLockState(channels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BySectionAndTypeTest,
    ::testing::Values(
        SectionListing{"LiveKeepsExt", "News", ChannelType::live, 0, {"BBC One", "Das Erste", "Local TV"}},
        SectionListing{"FilmsOfALiveSection", "News", ChannelType::vod, 0, {"News Film"}},
        SectionListing{"FilmsDropExtInAnyCase", "Films", ChannelType::vod, 0, {"Alien", "Brazil"}},
        SectionListing{"NegativeLimitIsNoLimit", "Films", ChannelType::vod, -3, {"Alien", "Brazil"}},
        SectionListing{"LimitOne", "Films", ChannelType::vod, 1, {"Alien"}},
        SectionListing{"NoLiveInFilms", "Films", ChannelType::live, 0, {}},
        SectionListing{"EpisodesInOrder",
                       "Series",
                       ChannelType::tvSerie,
                       0,
                       {"Lost S01E02", "Lost S01E01", "Lost S02E01", "Lost Pilot", "Hollow Bay S01E01",
                        "Hollow Bay S01E02"}},
        SectionListing{"EmptySection", "Empty", ChannelType::live, 0, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ChannelDaoTest, LimitSevenGivesTheSevenLowestOrders) {
    Uuid section = Uuid::random();
    database.write([&](platform::sql::Database& db) {
        SectionDao::insertBatch(db, {SectionDao{section, "Many films", 9, catalogue.beta}});
    });
    fillSection(section, 9);
    auto films = database.read([&](platform::sql::Database& db) {
        return ChannelDao::bySectionAndType(db, section, ChannelType::vod, 7);
    });
    EXPECT_THAT(namesOf(films),
                ElementsAre("Film 1", "Film 2", "Film 3", "Film 4", "Film 5", "Film 6", "Film 7"));
    EXPECT_THAT(database.lastStatementStartingWith("SELECT c.*"),
                EndsWith("\nORDER BY c.[Order] ASC\nLIMIT 7"));

    database.read(
        [&](platform::sql::Database& db) { ChannelDao::bySectionAndType(db, section, ChannelType::vod, 0); });
    EXPECT_THAT(database.lastStatementStartingWith("SELECT c.*"),
                EndsWith("\nAND c.IndexableName != 'ext'\nCOLLATE NOCASE\nORDER BY c.[Order] ASC"));
}

TEST_F(ChannelDaoTest, SectionIdOfTheLiveListingComparesIgnoringCase) {
    // Without the "ext" condition the collation applies to the section comparison.
    Uuid section = Uuid::random();
    database.write([&](platform::sql::Database& db) {
        db.execute("INSERT INTO DbSection (Id, Name, [Order], PlaylistId) VALUES (?, 'Upper', 8, ?)",
                   {section.uppercaseString(), catalogue.beta});
        db.execute(
            "INSERT INTO DbChannel (Id, IndexableName, Url, Name, NameRaw, [Order], IsFavourite, SectionId, "
            "ChannelType) VALUES (?, 'up', 'http://up', 'Up', 'Up', 0, 0, ?, 0)",
            {Uuid::random(), section.uppercaseString()});
    });
    auto live = database.read([&](platform::sql::Database& db) {
        return ChannelDao::bySectionAndType(db, section, ChannelType::live);
    });
    EXPECT_THAT(namesOf(live), ElementsAre("Up"));
}

// The two listings that compare the section's Id without regard to case find the section by the index in
// that collation, then only its channels.
TEST_F(ChannelDaoTest, SectionIdsComparedIgnoringCaseAreLookedUpByIndex) {
    const std::pair<std::function<void(platform::sql::Database&)>, const char*> reads[] = {
        {[&](platform::sql::Database& db) {
             ChannelDao::bySectionAndType(db, catalogue.series, ChannelType::live);
         },
         "WHERE c.ChannelType=:channelType"},
        {[&](platform::sql::Database& db) { ChannelDao::bySectionOrdered(db, catalogue.series); },
         "GROUP BY c.Name"},
    };
    for (const auto& [read, marker] : reads) {
        SCOPED_TRACE(marker);
        database.clearStatements();
        database.read(read);
        const auto sql = database.lastStatementStartingWith("SELECT c.*");
        ASSERT_NE(sql.find(marker), std::string::npos);
        const auto plan = database.queryPlan(sql);
        EXPECT_THAT(plan, ::testing::Contains(::testing::HasSubstr("INDEX Section_Id_NoCase_Index (Id=?)")));
        EXPECT_THAT(plan, ::testing::Contains(::testing::HasSubstr(
                              "SEARCH c USING INDEX Channel_SectionId_Url_Index (SectionId=?)")))
            << "the channels of that one section, not every channel of the type";
    }
}

struct SameSection {
    const char* what;
    const char* channel;
    ChannelType type;
    std::int64_t limit;
    std::vector<std::string> expected;
};
void PrintTo(const SameSection& value, std::ostream* out) {
    *out << value.what;
}

class SameSectionTest : public ChannelDaoTest, public ::testing::WithParamInterface<SameSection> {};

TEST_P(SameSectionTest, ListsTheWholeSectionOfTheChannel) {
    const auto& listing = GetParam();
    Uuid id = std::string(listing.channel) == "unknown" ? Uuid::random() : catalogue.channel(listing.channel);
    auto channels = database.read([&](platform::sql::Database& db) {
        return ChannelDao::sameSection(db, id, listing.type, listing.limit);
    });
    EXPECT_THAT(rawNamesOf(channels), ElementsAreArray(listing.expected));
    expectLockState(channels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameSectionTest,
    ::testing::Values(
        SameSection{"LiveChannelGivesEveryType",
                    "BBC One",
                    ChannelType::live,
                    0,
                    {"BBC One", "Das Erste", "Local TV", "News Film"}},
        SameSection{"TypeOfAnotherChannelGivesNothing", "BBC One", ChannelType::vod, 0, {}},
        SameSection{
            "FilmDropsExtChannels", "News Film", ChannelType::vod, 0, {"BBC One", "Das Erste", "News Film"}},
        SameSection{"Limit", "Das Erste", ChannelType::live, 2, {"BBC One", "Das Erste"}},
        SameSection{"OtherPlaylist",
                    "Kid's TV",
                    ChannelType::live,
                    0,
                    {"BBC One (Beta)", "Mad Max", "Lost S03E01", "Kid's TV", "Hollow Bay (film)"}},
        SameSection{"UnknownChannel", "unknown", ChannelType::live, 0, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ChannelDaoTest, BySectionOrderedGivesOneRowPerSeriesTakenFromOneEpisode) {
    auto series = database.read(
        [&](platform::sql::Database& db) { return ChannelDao::bySectionOrdered(db, catalogue.series); });
    ASSERT_THAT(namesOf(series), ElementsAre("Lost", "Hollow Bay"));
    expectLockState(series);

    // Every column of a row comes from one of the episodes sharing the name.
    std::vector<ChannelDao> lost, hollowBay;
    for (const auto& [nameRaw, record] : catalogue.channelRecords) {
        if (record.sectionId != catalogue.series)
            continue;
        ChannelDao expected = record;
        expected.isLocked.value = false;
        (record.name == "Lost" ? lost : hollowBay).push_back(expected);
    }
    EXPECT_THAT(series[0], AnyOfArray(lost));
    EXPECT_THAT(series[1], AnyOfArray(hollowBay));
}

TEST_F(ChannelDaoTest, BySectionOrderedListsOnlySeriesOfThatSection) {
    database.read([&](platform::sql::Database& db) {
        EXPECT_THAT(namesOf(ChannelDao::bySectionOrdered(db, catalogue.kidsCorner)), ElementsAre("Lost"));
        EXPECT_THAT(ChannelDao::bySectionOrdered(db, catalogue.films), IsEmpty());
        EXPECT_THAT(ChannelDao::bySectionOrdered(db, Uuid::random()), IsEmpty());
    });
}

// A broken row fails every listing, the series listing included, rather than cut the list short.
TEST_F(ChannelDaoTest, ARowThatDoesNotReadFailsTheListings) {
    const Uuid section = catalogue.series;
    database.write([&](platform::sql::Database& db) {
        // Sorts first in the section, so a reading that stops at it would return nothing but no error.
        db.execute(
            "INSERT INTO DbChannel (Id, IndexableName, Url, Name, NameRaw, [Order], IsFavourite, SectionId, "
            "ChannelType) VALUES ('not-an-id', 'avi', 'http://broken', 'Broken', 'Broken', -1, 1, ?, 2)",
            {section});
    });
    database.read([&](platform::sql::Database& db) {
        EXPECT_THROW(ChannelDao::bySectionOrdered(db, section), platform::sql::DecodingError);
        EXPECT_THROW(ChannelDao::bySectionAndType(db, section, ChannelType::tvSerie),
                     platform::sql::DecodingError);
        EXPECT_THROW(ChannelDao::sameSection(db, catalogue.channel("Lost Pilot"), ChannelType::tvSerie),
                     platform::sql::DecodingError);
        EXPECT_THROW(ChannelDao::favourites(db), platform::sql::DecodingError);
    });
}

TEST_F(ChannelDaoTest, AStoredTypeOutsideTheCasesFailsTheListing) {
    database.write([&](platform::sql::Database& db) {
        db.execute("UPDATE DbChannel SET ChannelType = 3 WHERE Id = ?", {catalogue.channel("Brazil")});
    });
    EXPECT_THROW(database.read([&](platform::sql::Database& db) {
        return ChannelDao::sameSection(db, catalogue.channel("Alien"), ChannelType::vod);
    }),
                 platform::sql::DecodingError);
}

TEST_F(ChannelDaoTest, InsertBatchStoresEveryFieldAndReadsItBack) {
    ChannelDao full{Uuid::random(),
                    "zdf.de",
                    77,
                    4,
                    12,
                    "http://stream.example/zdf",
                    "http://img.example/poster.jpg",
                    "http://img.example/logo.png",
                    "ZDF",
                    "ZDF HD",
                    true,
                    catalogue.kidsCorner,
                    ChannelType::tvSerie,
                    false};
    ChannelDao bare =
        QueryCatalogue::makeChannel(catalogue.kidsCorner, ChannelType::live, "Bare", "Bare", "ext", 78);
    database.write([&](platform::sql::Database& db) { ChannelDao::insertBatch(db, {full, bare}); });
    database.read([&](platform::sql::Database& db) {
        EXPECT_EQ(platform::sql::fetchByKey<ChannelDao>(db, full.id), full);
        EXPECT_EQ(platform::sql::fetchByKey<ChannelDao>(db, bare.id), bare);
        auto row =
            db.fetchOne("SELECT Id, SectionId, ChannelType, IsFavourite, IsNew, SeasonNumber, PosterUrl "
                        "FROM DbChannel WHERE Id = ?",
                        {bare.id});
        ASSERT_TRUE(row);
        EXPECT_EQ(row->get<std::string>("Id"), bare.id.lowercaseString());
        EXPECT_EQ(row->get<std::string>("SectionId"), catalogue.kidsCorner.lowercaseString());
        EXPECT_EQ(row->get<std::int64_t>("ChannelType"), 0);
        EXPECT_EQ(row->get<std::int64_t>("IsNew"), 1);
        EXPECT_EQ(row->get<std::int64_t>("IsFavourite"), 0);
        EXPECT_TRUE((*row)[5].isNull());
        EXPECT_TRUE((*row)[6].isNull());
    });
}

TEST_F(ChannelDaoTest, InsertBatchOfNothingStoresNothing) {
    database.write([](platform::sql::Database& db) { ChannelDao::insertBatch(db, {}); });
    database.read(
        [](platform::sql::Database& db) { EXPECT_EQ(db.fetchInt("SELECT COUNT(*) FROM DbChannel"), 20); });
}

TEST_F(ChannelDaoTest, InsertBatchSkipsChannelsThatBreakAUniquenessRule) {
    const Uuid section = catalogue.kidsCorner;
    auto first = QueryCatalogue::makeChannel(section, ChannelType::live, "One", "One", "one", 10);
    auto sameUrl = QueryCatalogue::makeChannel(section, ChannelType::live, "Other", "Other", "other", 11);
    sameUrl.url = first.url;
    // Name, NameRaw, IndexableName and Url of a channel stored in another playlist.
    auto elsewhere = catalogue.channelRecords.at("BBC One");
    elsewhere.id = Uuid::random();
    elsewhere.sectionId = section;
    auto existingId = QueryCatalogue::makeChannel(section, ChannelType::live, "Again", "Again", "again", 12);
    existingId.id = catalogue.channel("Alien");

    database.write([&](platform::sql::Database& db) {
        EXPECT_NO_THROW(ChannelDao::insertBatch(db, {first, sameUrl, elsewhere, existingId}));
    });
    database.read([&](platform::sql::Database& db) {
        EXPECT_TRUE(platform::sql::existsByKey<ChannelDao>(db, first.id));
        EXPECT_FALSE(platform::sql::existsByKey<ChannelDao>(db, sameUrl.id));
        EXPECT_FALSE(platform::sql::existsByKey<ChannelDao>(db, elsewhere.id));
        EXPECT_EQ(platform::sql::fetchByKey<ChannelDao>(db, catalogue.channel("Alien"))->name, "Alien");
        EXPECT_EQ(db.fetchInt("SELECT COUNT(*) FROM DbChannel"), 21);
    });
}

TEST_F(ChannelDaoTest, InsertBatchCollectsOtherRowErrorsAndGoesOn) {
    const Uuid section = catalogue.kidsCorner;
    std::vector<ChannelDao> channels;
    for (int i = 0; i < 5; ++i) {
        std::string name = "Row " + std::to_string(i);
        channels.push_back(
            QueryCatalogue::makeChannel(section, ChannelType::live, name, name, "row", 30 + i));
    }
    channels[2].sectionId = Uuid::random(); // no such section: a foreign-key failure, not skipped
    database.write([&](platform::sql::Database& db) {
        try {
            ChannelDao::insertBatch(db, channels);
            ADD_FAILURE() << "no BatchInsertError";
        } catch (const BatchInsertError& error) {
            ASSERT_EQ(error.errors().size(), 1u);
            EXPECT_EQ(error.errors()[0].row, 2u);
            try {
                std::rethrow_exception(error.errors()[0].error);
            } catch (const platform::sql::DatabaseError& rowError) {
                EXPECT_EQ(rowError.extendedResultCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
            }
        }
    });
    database.read([&](platform::sql::Database& db) {
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(platform::sql::existsByKey<ChannelDao>(db, channels[i].id), i != 2) << i;
    });
}

} // namespace
} // namespace TVKDB::testing
