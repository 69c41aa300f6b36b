/*
 * Tests the playlist data access against a real test database. Covered are the listing that joins
 * each playlist to its lock row, the channel count across a playlist's sections, the three-step
 * cascade delete, and how save behaves when a new row collides with a stored one on a unique
 * column. Most tests seed QueryCatalogue's Alpha and Beta playlists, change data inside
 * database.write and check results inside database.read. Some tests read the statements the test
 * database recorded, to check SQL text, order and bound parameters. Parameterized cases build
 * their own QueryTestDatabase because they do not derive from the fixture.
 */
#include "database/PlaylistDao.hpp"

#include "database/ChannelDao.hpp"
#include "database/EntityUrn.hpp"
#include "database/LockedItemDao.hpp"
#include "database/ProgrammeDao.hpp"
#include "database/RecentDao.hpp"
#include "database/SectionDao.hpp"
#include "database/tests/QueryCatalogue.hpp"
#include "database/tests/QueryTestDatabase.hpp"
#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/DecodingError.hpp"
#include "platform/sql/Record.hpp"

#include <algorithm>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

namespace TVKDB::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Returns -1 when fetchInt yields no value, so a query that produced nothing fails an equality
// check instead of passing as zero.
std::int64_t count(platform::sql::Database& db, const std::string& sql) {
    return db.fetchInt(sql).value_or(-1);
}

// gtest builds a new fixture for every test, so each test starts from an empty database.
class PlaylistDaoTest : public ::testing::Test {
protected:
    QueryTestDatabase database;
};

// Neither read needs seeded data: an empty table lists nothing, and an id with no sections counts
// 0 rather than failing.
TEST_F(PlaylistDaoTest, EmptyDatabaseHasNoPlaylistsAndCountsNoChannels) {
    database.read([](platform::sql::Database& db) {
        EXPECT_THAT(PlaylistDao::allWithLock(db), IsEmpty());
        EXPECT_EQ(PlaylistDao::channelCount(db, Uuid::random()), 0);
    });
}

// Adds a fully filled third playlist to the seeded two, so every column's round trip and the lock
// flag of both locked and unlocked rows are checked together.
TEST_F(PlaylistDaoTest, AllWithLockReadsEveryFieldAndTheLockRow) {
    auto catalogue = QueryCatalogue::seed(database);
    // The cast to Date::duration keeps the stored and compared values at the same precision; 29
    // February 13:00 also exercises a leap day.
    const Date retrieved =
        std::chrono::time_point_cast<Date::duration>(std::chrono::sys_days{2024y / 2 / 29} + 13h);
    database.write([&](platform::sql::Database& db) {
        platform::sql::save(db, PlaylistDao{Uuid::random(), "Gamma", "T-9", "http://gamma.example/a.m3u",
                                            retrieved, PlaylistProcesingState::parsing,
                                            PlaylistUpdateFrequency::montly, "/tmp/gamma.m3u"});
    });

    auto playlists = database.read([](platform::sql::Database& db) { return PlaylistDao::allWithLock(db); });
    ASSERT_THAT(namesOf(playlists), UnorderedElementsAre("Alpha", "Beta", "Gamma"));
    for (const auto& playlist : playlists) {
        // Every listed playlist has a lock value: IS NOT NULL yields 0, never NULL.
        ASSERT_TRUE(playlist.isLocked.value.has_value()) << playlist.name;
        // Of the three playlists, only Alpha has a lock row in the seed, so only Alpha reads true.
        EXPECT_EQ(*playlist.isLocked.value, playlist.id == catalogue.alpha) << playlist.name;
    }
    // Dereferencing the find_if result is sound here because the assertion above already required
    // "Gamma" in the list.
    auto gamma = *std::find_if(playlists.begin(), playlists.end(), [](auto& p) { return p.name == "Gamma"; });
    EXPECT_EQ(gamma.ticketId, "T-9");
    EXPECT_EQ(gamma.m3uUrl, "http://gamma.example/a.m3u");
    EXPECT_EQ(gamma.lastRetrieveDate, retrieved);
    EXPECT_EQ(gamma.playlistProcessingState, PlaylistProcesingState::parsing);
    EXPECT_EQ(gamma.updateFrequency, PlaylistUpdateFrequency::montly);
    EXPECT_EQ(gamma.localPath, "/tmp/gamma.m3u");
}

// Deleting Alpha's only lock row through its playlist URN leaves both playlists reading false, not
// empty.
TEST_F(PlaylistDaoTest, UnlockingAPlaylistShowsItUnlocked) {
    auto catalogue = QueryCatalogue::seed(database);
    database.write([&](platform::sql::Database& db) {
        LockedItemDao::deleteByEntityUrn(EntityUrn::fromUuid(catalogue.alpha, EntityUrnType::playlist), db);
    });
    auto playlists = database.read([](platform::sql::Database& db) { return PlaylistDao::allWithLock(db); });
    ASSERT_EQ(playlists.size(), 2u);
    for (const auto& playlist : playlists)
        EXPECT_EQ(playlist.isLocked.value, false) << playlist.name;
}

// fetchByKey does not join the lock table, so isLocked stays without a value; only allWithLock
// fills it.
TEST_F(PlaylistDaoTest, APlainFetchLeavesTheLockFlagWithoutValue) {
    auto catalogue = QueryCatalogue::seed(database);
    auto alpha = database.read([&](platform::sql::Database& db) {
        return platform::sql::fetchByKey<PlaylistDao>(db, catalogue.alpha);
    });
    ASSERT_TRUE(alpha);
    EXPECT_FALSE(alpha->isLocked.value.has_value());
}

// Each field is spliced as raw SQL text into the INSERT below; what only labels the case.
struct UnreadableRow {
    const char* what;
    const char* state;
    const char* lastRetrieveDate;
};
// Makes gtest print just the label instead of the raw field bytes.
void PrintTo(const UnreadableRow& value, std::ostream* out) {
    *out << value.what;
}

class PlaylistUnreadableRowTest : public ::testing::TestWithParam<UnreadableRow> {};

// One undecodable row is enough to make the whole listing throw DecodingError; the readable seeded
// rows are not returned on their own.
TEST_P(PlaylistUnreadableRowTest, FailsTheWholeListing) {
    QueryTestDatabase database;
    QueryCatalogue::seed(database);
    const auto& row = GetParam();
    database.write([&](platform::sql::Database& db) {
        // Only the id is bound; the state and date literals come from the fixed case table below.
        db.execute(std::string("INSERT INTO DbPlaylist (Id, Name, PlaylistProcessingState, LastRetrieveDate) "
                               "VALUES (?, 'Broken', ") +
                       row.state + ", " + row.lastRetrieveDate + ")",
                   {Uuid::random()});
    });
    database.read([](platform::sql::Database& db) {
        EXPECT_THROW(PlaylistDao::allWithLock(db), platform::sql::DecodingError);
    });
}

// The four cases are a NULL state, a state of 8, a negative state, and a quoted text value where
// the date column is read as an integer.
INSTANTIATE_TEST_SUITE_P(Rows, PlaylistUnreadableRowTest,
                         ::testing::Values(UnreadableRow{"no state", "NULL", "NULL"},
                                           UnreadableRow{"state out of range", "8", "NULL"},
                                           UnreadableRow{"negative state", "-1", "NULL"},
                                           UnreadableRow{"text date", "0", "'2024-01-01'"}),
                         [](const auto& info) {
                             // Test names may not contain spaces, so "no state" becomes
                             // "no_state".
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Besides the seeded playlists, this adds one playlist whose only section has no channels, to show
// that sections alone contribute nothing.
TEST_F(PlaylistDaoTest, ChannelCountCountsEveryChannelOfEverySection) {
    auto catalogue = QueryCatalogue::seed(database);
    Uuid sectionsOnly = Uuid::random();
    database.write([&](platform::sql::Database& db) {
        // Every optional column is left empty, so this playlist has no ticket, URL, date,
        // frequency or path.
        platform::sql::save(db, PlaylistDao{sectionsOnly, "Sections only", std::nullopt, std::nullopt,
                                            std::nullopt, PlaylistProcesingState::none, std::nullopt,
                                            std::nullopt});
        SectionDao::insertBatch(db, {SectionDao{Uuid::random(), "Bare", 0, sectionsOnly}});
    });

    struct Case {
        const char* what;
        Uuid playlist;
        std::int64_t expected;
    };
    // Alpha's 15 and Beta's 5 are the seed's channel totals; an id that matches no playlist also
    // gives 0 rather than an error.
    const Case cases[] = {
        {"Alpha: four sections, one empty", catalogue.alpha, 15},
        {"Beta", catalogue.beta, 5},
        {"sections without channels", sectionsOnly, 0},
        {"unknown id", Uuid::random(), 0},
    };
    database.read([&](platform::sql::Database& db) {
        for (const auto& c : cases)
            EXPECT_EQ(PlaylistDao::channelCount(db, c.playlist), c.expected) << c.what;
    });
}

TEST_F(PlaylistDaoTest, ChannelCountComparesTheIdExactly) {
    // Another program wrote an upper-case Id: the exact comparison does not find it.
    Uuid id = Uuid::random();
    Uuid section = Uuid::random();
    database.write([&](platform::sql::Database& db) {
        // The id is written as upper-case text through raw SQL, bypassing save, while channelCount
        // binds the Uuid value it is given.
        db.execute("INSERT INTO DbPlaylist (Id, Name, PlaylistProcessingState) VALUES (?, 'Upper', 0)",
                   {id.uppercaseString()});
        db.execute("INSERT INTO DbSection (Id, Name, [Order], PlaylistId) VALUES (?, 'S', 0, ?)",
                   {section, id.uppercaseString()});
        ChannelDao::insertBatch(
            db, {QueryCatalogue::makeChannel(section, ChannelType::live, "One", "One", "one", 0)});
    });
    database.read([&](platform::sql::Database& db) { EXPECT_EQ(PlaylistDao::channelCount(db, id), 0); });
}

// One programme is inserted first, so its count afterwards shows the cascade leaves the guide
// alone.
TEST_F(PlaylistDaoTest, DeleteCascadeRemovesThePlaylistItsSectionsAndChannelsOnly) {
    auto catalogue = QueryCatalogue::seed(database);
    database.write([&](platform::sql::Database& db) {
        ProgrammeDao::insertBatch({ProgrammeDao(Uuid::random(), "bbc1", "News", Date{} + 1h, Date{} + 2h,
                                                false, std::nullopt, std::nullopt, std::nullopt)},
                                  db);
    });
    database.write([&](platform::sql::Database& db) { PlaylistDao::deleteCascade(db, catalogue.alpha); });

    database.read([&](platform::sql::Database& db) {
        EXPECT_THAT(namesOf(PlaylistDao::allWithLock(db)), ElementsAre("Beta"));
        EXPECT_FALSE(platform::sql::existsByKey<PlaylistDao>(db, catalogue.alpha));
        EXPECT_EQ(db.fetchInt("SELECT COUNT(*) FROM DbSection WHERE PlaylistId = ?", {catalogue.alpha}), 0);
        // These four ids are all of Alpha's seeded sections, including the one without channels.
        for (const auto& section : {catalogue.news, catalogue.films, catalogue.series, catalogue.empty})
            EXPECT_EQ(db.fetchInt("SELECT COUNT(*) FROM DbChannel WHERE SectionId = ?", {section}), 0);

        // Beta is whole.
        EXPECT_EQ(PlaylistDao::channelCount(db, catalogue.beta), 5);
        // Beta keeps its single section and all 5 channels, so the total channel count of 5 is
        // Beta's alone.
        EXPECT_THAT(namesOf(SectionDao::byPlaylistAndType(db, catalogue.beta)), ElementsAre("Kid's Corner"));
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM DbChannel"), 5);

        // Locks, recents and programmes are not touched.
        EXPECT_TRUE(
            LockedItemDao::byEntityUrn(EntityUrn::fromUuid(catalogue.alpha, EntityUrnType::playlist), db));
        // The seed's 4 lock rows and 6 recents survive, including Alpha's own playlist lock, since
        // deleteCascade issues no deletes on those tables.
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM DbLockedItem"), 4);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM DbRecent"), 6);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM DbProgramme"), 1);

        // The recents of deleted channels simply no longer match.
        EXPECT_THAT(namesOf(ChannelDao::recents(db)), ElementsAre("Kid's TV"));
    });
}

TEST_F(PlaylistDaoTest, DeleteCascadeOfAnUnknownPlaylistChangesNothing) {
    auto catalogue = QueryCatalogue::seed(database);
    // Removing a random id deletes zero rows in each step; the seed's 2 playlists, 5 sections and
    // 20 channels (15 + 5) remain.
    database.write([&](platform::sql::Database& db) { PlaylistDao::deleteCascade(db, Uuid::random()); });
    database.read([&](platform::sql::Database& db) {
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM DbPlaylist"), 2);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM DbSection"), 5);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM DbChannel"), 20);
    });
}

// The trigger makes the third delete, the playlist row, abort after the channel and section
// deletes have already run.
TEST_F(PlaylistDaoTest, AFailureOfTheLastDeleteRollsBackTheEarlierOnesWithTheWrite) {
    auto catalogue = QueryCatalogue::seed(database);
    database.write([](platform::sql::Database& db) {
        // The trigger is created in its own committed write, so it is in place before the
        // cascade's write starts.
        db.execute("CREATE TRIGGER KeepPlaylists BEFORE DELETE ON DbPlaylist BEGIN SELECT RAISE(ABORT, "
                   "'kept'); END");
    });
    // The write that wraps deleteCascade throws DatabaseError and rolls back as a whole, so Alpha
    // still counts 15 channels and all 5 sections remain.
    EXPECT_THROW(
        database.write([&](platform::sql::Database& db) { PlaylistDao::deleteCascade(db, catalogue.alpha); }),
        platform::sql::DatabaseError);
    database.read([&](platform::sql::Database& db) {
        EXPECT_EQ(PlaylistDao::channelCount(db, catalogue.alpha), 15);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM DbSection"), 5);
    });
}

// The log is cleared after seeding, so it holds only the statements of this one write.
TEST_F(PlaylistDaoTest, DeleteCascadeBindsTheIdAndRunsThreeStatementsInOrder) {
    auto catalogue = QueryCatalogue::seed(database);
    database.clearStatements();
    database.write([&](platform::sql::Database& db) { PlaylistDao::deleteCascade(db, catalogue.alpha); });
    std::vector<std::string> deletes;
    for (const auto& statement : database.statements()) {
        // The id's lowercase text appearing nowhere in the SQL shows it travels only as the
        // :playlistId parameter.
        EXPECT_EQ(statement.find(catalogue.alpha.lowercaseString()), std::string::npos) << statement;
        if (statement.starts_with("DELETE"))
            deletes.push_back(statement);
    }
    // Channels must go first because their delete finds them through DbSection rows with the
    // playlist id; deleting sections first would leave those channels unmatched.
    EXPECT_THAT(
        deletes,
        ElementsAre("DELETE FROM DbChannel AS c\nWHERE EXISTS (\n    SELECT s.Id FROM DbSection AS s\n"
                    "    WHERE s.Id=c.SectionId\n    AND s.PlaylistId=:playlistId\n)",
                    "DELETE FROM DbSection WHERE PlaylistId=:playlistId",
                    "DELETE FROM DbPlaylist WHERE Id=:playlistId"));
}

// The save rule as the playlist store relies on it.
struct UniqueClash {
    // Only labels the case in test output.
    const char* what;
    // When empty, the fresh playlist falls back to the name "Fresh", which does not clash.
    std::optional<std::string> name;
    // When empty, the column stays null on the fresh row.
    std::optional<std::string> ticketId;
    std::optional<std::string> m3uUrl;
};
void PrintTo(const UniqueClash& value, std::ostream* out) {
    *out << value.what;
}

class PlaylistSaveClashTest : public ::testing::TestWithParam<UniqueClash> {};

// The fresh row has a new id but matches the stored row on one unique column. Save then updates
// the stored row, keeping storedId and taking the fresh state and frequency, and inserts nothing.
TEST_P(PlaylistSaveClashTest, UpdatesTheStoredPlaylistAndKeepsItsId) {
    QueryTestDatabase database;
    const Uuid storedId = Uuid::random();
    const auto& clash = GetParam();
    database.write([&](platform::sql::Database& db) {
        platform::sql::save(db, PlaylistDao{storedId, "Stored", "T-1", "http://stored.example/a.m3u",
                                            std::nullopt, PlaylistProcesingState::none, std::nullopt,
                                            std::nullopt});
    });
    const Uuid freshId = Uuid::random();
    // The fresh row differs from the stored one in state (downloading) and frequency (weekly), so
    // the update is visible on the stored row.
    PlaylistDao fresh{freshId,
                      clash.name.value_or("Fresh"),
                      clash.ticketId,
                      clash.m3uUrl,
                      std::nullopt,
                      PlaylistProcesingState::downloading,
                      PlaylistUpdateFrequency::weekly,
                      std::nullopt};
    database.write([&](platform::sql::Database& db) { platform::sql::save(db, fresh); });

    database.read([&](platform::sql::Database& db) {
        EXPECT_FALSE(platform::sql::fetchByKey<PlaylistDao>(db, freshId));
        auto stored = platform::sql::fetchByKey<PlaylistDao>(db, storedId);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->playlistProcessingState, PlaylistProcesingState::downloading);
        EXPECT_EQ(stored->updateFrequency, PlaylistUpdateFrequency::weekly);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM DbPlaylist"), 1);
    });
}

// Each case collides on exactly one of the three unique columns and leaves the other two different
// or empty.
INSTANTIATE_TEST_SUITE_P(UniqueColumns, PlaylistSaveClashTest,
                         ::testing::Values(UniqueClash{"Name", "Stored", std::nullopt, std::nullopt},
                                           UniqueClash{"TicketId", std::nullopt, "T-1", std::nullopt},
                                           UniqueClash{"M3UUrl", std::nullopt, std::nullopt,
                                                       "http://stored.example/a.m3u"}),
                         [](const auto& info) { return std::string(info.param.what); });

// A second save under the same id must replace the row, so the whole stored record must equal the
// changed object.
TEST_F(PlaylistDaoTest, SavingUnderTheSameIdReplacesStateAndDate) {
    const Uuid id = Uuid::random();
    const Date first = std::chrono::time_point_cast<Date::duration>(std::chrono::sys_days{2024y / 1 / 1});
    // 90 seconds later, so the new date is distinguishable from the first at the stored precision.
    const Date second = first + 90s;
    PlaylistDao playlist{id,           "Mine",
                         std::nullopt, "http://mine.example/a.m3u",
                         first,        PlaylistProcesingState::downloading,
                         std::nullopt, std::nullopt};
    database.write([&](platform::sql::Database& db) { platform::sql::save(db, playlist); });
    playlist.playlistProcessingState = PlaylistProcesingState::saving;
    playlist.lastRetrieveDate = second;
    database.write([&](platform::sql::Database& db) { platform::sql::save(db, playlist); });

    auto stored = database.read(
        [&](platform::sql::Database& db) { return platform::sql::fetchByKey<PlaylistDao>(db, id); });
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, playlist);
}

} // namespace
} // namespace TVKDB::testing
