/*
 * Checks the channel queries of ChannelDao (search, searchInChunks, favourites, recents and
 * episodes) against the seeded test database and its catalogue of known ids. Most tests compare
 * the returned names in exact order, so any change to ordering or grouping shows up here.
 * Parameterised suites cover combinations of text, type, section and playlist filters. Other tests
 * read back the last SQL statement the database ran, to pin how conditions are joined and how
 * values are bound. The recents tests rewrite the recent rows first, so their expected order comes
 * only from the dates they save.
 */
#include "database/ChannelDao.hpp"
#include "database/EntityUrn.hpp"
#include "database/RecentDao.hpp"
#include "database/SectionDao.hpp"
#include "database/tests/QueryCatalogue.hpp"
#include "database/tests/QueryTestDatabase.hpp"
#include "database/tests/SeededQueryTest.hpp"
#include "platform/sql/Record.hpp"

#include <algorithm>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

namespace TVKDB::testing {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Adds nothing to SeededQueryTest; each test uses the seeded `database` and `catalogue` it
// provides.
class ChannelSearchTest : public SeededQueryTest {};

// `anywhere` passes no section id; each other value picks one catalogue section.
enum class Where { anywhere, news, films, series, kidsCorner };
// `none` and `emptyList` are kept apart because the DAO gets nullopt for one and an empty vector
// for the other.
enum class Playlists { none, emptyList, alpha, beta, both };

// One search case: `what` names the case, and `expected` is the exact name order the search must
// return.
struct Search {
    const char* what;
    std::string text;
    std::optional<ChannelType> type;
    Where section;
    Playlists playlists;
    std::vector<std::string> expected;
};
// Lets gtest print a failing parameter as its case name instead of the raw struct.
void PrintTo(const Search& value, std::ostream* out) {
    *out << value.what;
}

class ChannelSearchCaseTest : public ChannelSearchTest, public ::testing::WithParamInterface<Search> {
protected:
    // The return after the switch is reached only for a value outside the listed enumerators.
    std::optional<Uuid> section() const {
        switch (GetParam().section) {
        case Where::anywhere:
            return std::nullopt;
        case Where::news:
            return catalogue.news;
        case Where::films:
            return catalogue.films;
        case Where::series:
            return catalogue.series;
        case Where::kidsCorner:
            return catalogue.kidsCorner;
        }
        return std::nullopt;
    }
    // An empty vector is passed on purpose: the EmptyPlaylistListIsNoRestriction case expects it
    // to filter nothing.
    std::optional<std::vector<Uuid>> playlists() const {
        switch (GetParam().playlists) {
        case Playlists::none:
            return std::nullopt;
        case Playlists::emptyList:
            return std::vector<Uuid>{};
        case Playlists::alpha:
            return std::vector<Uuid>{catalogue.alpha};
        case Playlists::beta:
            return std::vector<Uuid>{catalogue.beta};
        case Playlists::both:
            return std::vector<Uuid>{catalogue.alpha, catalogue.beta};
        }
        return std::nullopt;
    }
};

TEST_P(ChannelSearchCaseTest, FindsOneChannelPerNameInSectionAndChannelOrder) {
    const auto& search = GetParam();
    auto channels = database.read([&](platform::sql::Database& db) {
        return ChannelDao::search(db, search.text, search.type, section(), playlists());
    });
    // The match is ordered, so the test fails if rows leave section order and then channel order.
    EXPECT_THAT(namesOf(channels), ElementsAreArray(search.expected));
    expectLockState(channels);
}

// Chunked results must be the same rows in the same order as one whole search, split into runs of
// exactly chunkSize with only the last run allowed to be shorter.
TEST_P(ChannelSearchCaseTest, InChunksHandsOnTheSameRowsAFewAtATime) {
    const auto& search = GetParam();
    const auto whole = database.read([&](platform::sql::Database& db) {
        return ChannelDao::search(db, search.text, search.type, section(), playlists());
    });
    // Size 1 gives one row per call, 2 leaves a short last chunk when the count is odd, and 100 is
    // larger than every expected list, so all rows come in a single call.
    for (const std::size_t chunkSize : {1, 2, 100}) {
        SCOPED_TRACE(chunkSize);
        std::vector<std::vector<ChannelDao>> chunks;
        database.read([&](platform::sql::Database& db) {
            ChannelDao::searchInChunks(
                db, search.text, search.type, section(), playlists(), chunkSize,
                [&](std::vector<ChannelDao> chunk) { chunks.push_back(std::move(chunk)); });
        });
        std::vector<ChannelDao> joined;
        for (std::size_t index = 0; index < chunks.size(); ++index) {
            // No callback may carry an empty chunk; for an empty result the callback must never
            // run, so `joined` stays empty and still equals `whole`.
            EXPECT_THAT(chunks[index], Not(IsEmpty()));
            if (index + 1 < chunks.size()) {
                EXPECT_EQ(chunks[index].size(), chunkSize);
            }
            joined.insert(joined.end(), chunks[index].begin(), chunks[index].end());
        }
        EXPECT_EQ(joined, whole);
    }
}

// The text goes into LIKE with % and _ still acting as wildcards and is matched anywhere in the
// name. For example "_a" hits "Mad Max" (M then a) and "Hollow Bay" (B then a). Section and
// playlist filters are ANDed, so Lost in series limited to beta gives nothing. Quotes and
// SQL-looking text are only searched for as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelSearchCaseTest,
    ::testing::Values(
        Search{"Substring", "Das", std::nullopt, Where::anywhere, Playlists::none, {"Das Erste"}},
        Search{
            "IgnoresAsciiCase", "das erste", std::nullopt, Where::anywhere, Playlists::none, {"Das Erste"}},
        Search{"EmptyTextInSectionWithType",
               "",
               ChannelType::live,
               Where::news,
               Playlists::none,
               {"BBC One", "Das Erste", "Local TV"}},
        Search{"SectionKeepsExtFilms",
               "e",
               std::nullopt,
               Where::films,
               Playlists::none,
               {"Alien", "Dune", "Eraserhead"}},
        Search{"PercentMatchesARun",
               "D%e",
               std::nullopt,
               Where::anywhere,
               Playlists::none,
               {"Das Erste", "Dune"}},
        Search{"UnderscoreMatchesOneCharacter",
               "_a",
               std::nullopt,
               Where::anywhere,
               Playlists::beta,
               {"Mad Max", "Hollow Bay"}},
        Search{"Quote", "Kid's", std::nullopt, Where::anywhere, Playlists::none, {"Kid's TV"}},
        Search{"LoneQuote", "'", std::nullopt, Where::anywhere, Playlists::none, {"Kid's TV"}},
        Search{"DoubleQuote", "\"", std::nullopt, Where::anywhere, Playlists::none, {}},
        Search{"InjectionIsJustText",
               "'; DELETE FROM DbChannel; --",
               std::nullopt,
               Where::anywhere,
               Playlists::none,
               {}},
        Search{"SeriesInOnePlaylist",
               "",
               ChannelType::tvSerie,
               Where::anywhere,
               Playlists::alpha,
               {"Lost", "Hollow Bay"}},
        Search{"FilmsOfBothPlaylists",
               "",
               ChannelType::vod,
               Where::anywhere,
               Playlists::both,
               {"Mad Max", "Hollow Bay", "News Film", "Alien", "Brazil", "Casablanca", "Dune", "Eraserhead"}},
        Search{"SectionOutsideThePlaylists", "Lost", std::nullopt, Where::series, Playlists::beta, {}},
        Search{"SectionInsideThePlaylists", "Lost", std::nullopt, Where::series, Playlists::both, {"Lost"}},
        Search{"EmptyPlaylistListIsNoRestriction",
               "Max",
               std::nullopt,
               Where::anywhere,
               Playlists::emptyList,
               {"Mad Max"}},
        Search{"NothingMatches", "zzz", std::nullopt, Where::anywhere, Playlists::none, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// The catalogue holds two copies of "BBC One", one per playlist; grouping by name returns one row,
// and which copy's id survives is not fixed, so either is accepted.
TEST_F(ChannelSearchTest, ANameInTwoPlaylistsComesBackOnce) {
    auto channels = database.read([](platform::sql::Database& db) { return ChannelDao::search(db, "BBC"); });
    ASSERT_THAT(namesOf(channels), ElementsAre("BBC One"));
    EXPECT_THAT(channels[0].id, AnyOf(catalogue.channel("BBC One"), catalogue.channel("BBC One (Beta)")));
}

TEST_F(ChannelSearchTest, EmptyTextListsEveryDistinctNameOfEveryPlaylist) {
    // Sorted, because this test is about the set of distinct names, not their order.
    auto channels = database.read([](platform::sql::Database& db) { return ChannelDao::search(db, ""); });
    std::vector<std::string> names = namesOf(channels);
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names,
                ElementsAre("Alien", "BBC One", "Brazil", "Casablanca", "Das Erste", "Dune", "Eraserhead",
                            "Hollow Bay", "Kid's TV", "Local TV", "Lost", "Mad Max", "News Film"));
}

// SQLite refuses LIKE patterns past its length limit; a text that long is in no name.
TEST_F(ChannelSearchTest, ATextLongerThanTheLikeLimitFindsNothing) {
    // 60,000 characters is past SQLite's default LIKE pattern limit of 50,000 bytes, so each query
    // here must come back empty instead of failing.
    const std::string text(60'000, 'a');
    database.read([&](platform::sql::Database& db) {
        EXPECT_THAT(ChannelDao::search(db, text), IsEmpty());
        EXPECT_THAT(ChannelDao::search(db, text, ChannelType::live, catalogue.news), IsEmpty());
        EXPECT_THAT(ChannelDao::favourites(db, text), IsEmpty());
        EXPECT_THAT(ChannelDao::recents(db, text), IsEmpty());
        // Stays false only if searchInChunks never calls back for a refused pattern.
        bool chunked = false;
        ChannelDao::searchInChunks(db, text, std::nullopt, std::nullopt, std::nullopt, 10,
                                   [&](std::vector<ChannelDao>) { chunked = true; });
        EXPECT_FALSE(chunked);
        // Up to the limit the text is still searched.
        const std::string longest = "BBC" + std::string(49'990, '%');
        EXPECT_THAT(rawNamesOf(ChannelDao::search(db, longest, ChannelType::live, catalogue.news)),
                    ElementsAre("BBC One"));
    });
}

// With text alone the name condition opens with WHERE. Once a section and type are added, the
// section comes first and the name and type follow, each joined by AND.
TEST_F(ChannelSearchTest, SearchTextOpensConditionsWithWhereThenAnd) {
    database.read([&](platform::sql::Database& db) { ChannelDao::search(db, "x"); });
    EXPECT_THAT(
        database.lastStatementStartingWith("SELECT c.*"),
        EndsWith("||c.Id\nWHERE c.Name LIKE :name\nGROUP BY c.[Name]\nORDER BY s.[Order], c.[Order] ASC"));

    database.read(
        [&](platform::sql::Database& db) { ChannelDao::search(db, "x", ChannelType::vod, catalogue.films); });
    EXPECT_THAT(database.lastStatementStartingWith("SELECT c.*"),
                HasSubstr("||c.Id\nWHERE s.Id=:sectionId\nAND c.Name LIKE :name\nAND "
                          "c.ChannelType=:channelType\nGROUP BY"));
}

// Each playlist id gets its own numbered placeholder (:playlistIds__0, :playlistIds__1), and
// neither id appears literally in the SQL.
TEST_F(ChannelSearchTest, PlaylistIdsAreBoundOnePlaceholderEach) {
    database.read([&](platform::sql::Database& db) {
        ChannelDao::search(db, "x", std::nullopt, std::nullopt,
                           std::vector<Uuid>{catalogue.alpha, catalogue.beta});
    });
    auto sql = database.lastStatementStartingWith("SELECT c.*");
    EXPECT_THAT(sql,
                HasSubstr("||c.Id\nWHERE p.Id IN (:playlistIds__0,:playlistIds__1)\nAND c.Name LIKE :name"));
    EXPECT_THAT(sql, Not(HasSubstr(catalogue.alpha.lowercaseString())));
    EXPECT_THAT(sql, Not(HasSubstr(catalogue.beta.lowercaseString())));
}

// Shared case for favourites and recents; a nullopt filter and an empty filter are both expected
// to filter nothing.
struct Filtered {
    const char* what;
    std::optional<std::string> filter;
    std::optional<ChannelType> type;
    std::vector<std::string> expected;
};
void PrintTo(const Filtered& value, std::ostream* out) {
    *out << value.what;
}

class FavouritesTest : public ChannelSearchTest, public ::testing::WithParamInterface<Filtered> {};

TEST_P(FavouritesTest, ListsOneFavouritePerNameInOrder) {
    const auto& c = GetParam();
    auto channels = database.read(
        [&](platform::sql::Database& db) { return ChannelDao::favourites(db, c.filter, c.type); });
    EXPECT_THAT(namesOf(channels), ElementsAreArray(c.expected));
    expectLockState(channels);
    // Every returned row must be a favourite, not just a channel whose name matches.
    for (const auto& channel : channels)
        EXPECT_TRUE(channel.isFavourite) << channel.nameRaw;
}

// "_" matches every favourite because each name has at least one character; "'" matches none
// because no favourite name holds a quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, FavouritesTest,
    ::testing::Values(
        Filtered{"Everything", std::nullopt, std::nullopt, {"BBC One", "Mad Max", "Alien", "Lost"}},
        Filtered{"EmptyFilterIsNone", "", std::nullopt, {"BBC One", "Mad Max", "Alien", "Lost"}},
        Filtered{"Type", std::nullopt, ChannelType::vod, {"Mad Max", "Alien"}},
        Filtered{"Filter", "a", std::nullopt, {"Mad Max", "Alien"}},
        Filtered{"FilterAndType", "BBC", ChannelType::live, {"BBC One"}},
        Filtered{"UnderscoreIsAWildcard", "_", std::nullopt, {"BBC One", "Mad Max", "Alien", "Lost"}},
        Filtered{"Quote", "'", std::nullopt, {}}, Filtered{"NoMatch", "x", ChannelType::tvSerie, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ChannelSearchTest, FavouritesAddOnlyTheConditionsGiven) {
    database.read(
        [](platform::sql::Database& db) { ChannelDao::favourites(db, std::string(), ChannelType::live); });
    EXPECT_THAT(database.lastStatementStartingWith("SELECT c.*"),
                EndsWith("\nWHERE c.IsFavourite=1\nAND c.ChannelType = :channelType\nGROUP BY "
                         "c.[Name]\nORDER BY c.[Order]"));
    database.read([](platform::sql::Database& db) { ChannelDao::favourites(db, std::string("a")); });
    EXPECT_THAT(
        database.lastStatementStartingWith("SELECT c.*"),
        EndsWith("\nWHERE c.IsFavourite=1\nAND c.Name LIKE :filter\nGROUP BY c.[Name]\nORDER BY c.[Order]"));
}

class RecentsTest : public ChannelSearchTest, public ::testing::WithParamInterface<Filtered> {};

TEST_P(RecentsTest, ListsRecentChannelsNewestFirst) {
    const auto& c = GetParam();
    auto channels =
        database.read([&](platform::sql::Database& db) { return ChannelDao::recents(db, c.filter, c.type); });
    // Raw names are compared, so an episode such as "Lost S02E01" appears under its own name.
    EXPECT_THAT(rawNamesOf(channels), ElementsAreArray(c.expected));
    expectLockState(channels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecentsTest,
    ::testing::Values(
        Filtered{"Everything", std::nullopt, std::nullopt, {"Kid's TV", "Lost S02E01", "Alien", "BBC One"}},
        Filtered{"EmptyFilterIsNone", "", std::nullopt, {"Kid's TV", "Lost S02E01", "Alien", "BBC One"}},
        Filtered{"Type", std::nullopt, ChannelType::live, {"Kid's TV", "BBC One"}},
        Filtered{"Filter", "i", std::nullopt, {"Kid's TV", "Alien"}},
        Filtered{"FilterAndType", "i", ChannelType::vod, {"Alien"}},
        Filtered{"Series", "", ChannelType::tvSerie, {"Lost S02E01"}},
        Filtered{"PercentIsAWildcard", "K%V", std::nullopt, {"Kid's TV"}}),
    [](const auto& info) { return std::string(info.param.what); });

// Recents put the type condition before the name condition, the reverse of search, and always end
// with LIMIT 10.
TEST_F(ChannelSearchTest, RecentsJoinTheirConditionsWithWhereThenAnd) {
    database.read([](platform::sql::Database& db) { ChannelDao::recents(db, std::string("a")); });
    EXPECT_THAT(database.lastStatementStartingWith("SELECT c.*"),
                EndsWith("||c.Id\nWHERE c.Name LIKE :filter\nGROUP BY c.Name\nORDER BY LastPlayedDate "
                         "DESC\nLIMIT 10"));
    database.read(
        [](platform::sql::Database& db) { ChannelDao::recents(db, std::string("a"), ChannelType::vod); });
    EXPECT_THAT(
        database.lastStatementStartingWith("SELECT c.*"),
        HasSubstr("||c.Id\nWHERE c.ChannelType = :channelType\nAND c.Name LIKE :filter\nGROUP BY c.Name"));
}

// Eleven new channels get recents dated recentBase plus i minutes, so the newest ten are Recent 10
// down to Recent 1 and Recent 0, the oldest, is cut.
TEST_F(ChannelSearchTest, RecentsGiveTheTenNewestNewestFirst) {
    const Uuid section = catalogue.kidsCorner;
    std::vector<ChannelDao> channels;
    for (int i = 0; i < 11; ++i) {
        std::string name = "Recent " + std::to_string(i);
        channels.push_back(QueryCatalogue::makeChannel(section, ChannelType::live, name, name, "r", 100 + i));
    }
    database.write([&](platform::sql::Database& db) {
        // The seeded recents are deleted first, so only the eleven new rows compete for the ten
        // places.
        platform::sql::Request<RecentDao>().deleteAll(db);
        ChannelDao::insertBatch(db, channels);
        // Saved in a shuffled order: the order comes from the dates, not from the rows.
        for (int i : {3, 9, 0, 10, 5, 1, 7, 2, 8, 4, 6}) {
            platform::sql::save(db, RecentDao{Uuid::random(), 12.5,
                                              EntityUrn::fromUuid(channels[i].id, EntityUrnType::channel),
                                              catalogue.recentBase + std::chrono::minutes(i)});
        }
    });
    auto recents = database.read([](platform::sql::Database& db) { return ChannelDao::recents(db); });
    EXPECT_THAT(namesOf(recents), ElementsAre("Recent 10", "Recent 9", "Recent 8", "Recent 7", "Recent 6",
                                              "Recent 5", "Recent 4", "Recent 3", "Recent 2", "Recent 1"));
}

// A new recent for BBC One dated ten hours past recentBase moves it from last place to first, and
// it is not listed twice.
TEST_F(ChannelSearchTest, ASavedAgainRecentMovesToTheFront) {
    database.write([&](platform::sql::Database& db) {
        platform::sql::save(
            db, RecentDao{Uuid::random(), 30,
                          EntityUrn::fromUuid(catalogue.channel("BBC One"), EntityUrnType::channel),
                          catalogue.recentBase + std::chrono::hours(10)});
    });
    auto recents = database.read([](platform::sql::Database& db) { return ChannelDao::recents(db); });
    EXPECT_THAT(rawNamesOf(recents), ElementsAre("BBC One", "Kid's TV", "Lost S02E01", "Alien"));
}

// "BBC One" is in both playlists: its entry is its newest recent, and plays that playlist's copy.
TEST_F(ChannelSearchTest, ANameInTwoPlaylistsTakesItsNewestRecent) {
    // `watched[i]` is saved at recentBase plus i minutes, so a later entry is newer.
    struct Case {
        std::vector<std::string> watched; // oldest first
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"BBC One", "Kid's TV", "BBC One (Beta)"}, {"BBC One (Beta)", "Kid's TV"}},
        {{"BBC One (Beta)", "Kid's TV", "BBC One"}, {"BBC One", "Kid's TV"}},
        {{"BBC One (Beta)", "BBC One", "Kid's TV"}, {"Kid's TV", "BBC One"}},
        {{"BBC One", "BBC One (Beta)", "Kid's TV"}, {"Kid's TV", "BBC One (Beta)"}},
    };
    // Trace of the third case: Beta copy at minute 0, BBC One at 1, Kid's TV at 2, giving Kid's TV
    // first, then "BBC One" at its newer minute 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.watched.back());
        database.write([&](platform::sql::Database& db) {
            platform::sql::Request<RecentDao>().deleteAll(db);
            for (std::size_t i = 0; i < c.watched.size(); ++i) {
                platform::sql::save(db, RecentDao{Uuid::random(), 0,
                                                  EntityUrn::fromUuid(catalogue.channel(c.watched[i]),
                                                                      EntityUrnType::channel),
                                                  catalogue.recentBase + std::chrono::minutes(i)});
            }
        });
        auto recents = database.read([](platform::sql::Database& db) { return ChannelDao::recents(db); });
        EXPECT_THAT(rawNamesOf(recents), ElementsAreArray(c.expected));
        // Asserted first so that front() is never read from an empty list.
        ASSERT_FALSE(recents.empty());
        // The surviving id must belong to whichever copy was watched most recently.
        EXPECT_EQ(recents.front().id, catalogue.channel(c.expected.front()));
    }
}

// Episodes are matched on the exact series name: a different case ("lost") or a wildcard ("Lo%")
// finds nothing, and a film ("Alien") has no episodes.
TEST_F(ChannelSearchTest, EpisodesOfASeriesInSeasonAndEpisodeOrderAcrossPlaylists) {
    database.read([&](platform::sql::Database& db) {
        auto lost = ChannelDao::episodes(db, "Lost");
        EXPECT_THAT(rawNamesOf(lost),
                    ElementsAre("Lost Pilot", "Lost S01E01", "Lost S01E02", "Lost S02E01", "Lost S03E01"));
        expectLockState(lost);
        // The film named "Hollow Bay" is no episode.
        EXPECT_THAT(rawNamesOf(ChannelDao::episodes(db, "Hollow Bay")),
                    ElementsAre("Hollow Bay S01E01", "Hollow Bay S01E02"));
        EXPECT_THAT(ChannelDao::episodes(db, "lost"), IsEmpty());
        EXPECT_THAT(ChannelDao::episodes(db, "Lo%"), IsEmpty());
        EXPECT_THAT(ChannelDao::episodes(db, "Alien"), IsEmpty());
    });
}

} // namespace
} // namespace TVKDB::testing
