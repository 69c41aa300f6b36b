/*
 * Checks MovieInfoStore against the fixture's loopback server and on-disk caches. Each test
 * enqueues backend answers and runs the store's tasks to their end with runTask. It then inspects
 * the server's request count and bodies, the raw cache entries read apart from the store, the
 * crash reporter and the captured log lines. The request count is the main evidence of a cache
 * hit: a call served from a cache leaves it unchanged. The last test checks the free function
 * flagEmoji on its own, apart from the store.
 */
#include "app/Models/RecordConversion.hpp"
#include "app/Stores/MovieInfoStore.hpp"
#include "app/tests/MovieInfoStoreFixture.hpp"
#include "platform/cache/CacheError.hpp"
#include "platform/cache/JsonCache.hpp"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using platform::cache::CacheError;
using platform::http::testing::ScriptedAnswer;
using testsupport::runTask;
using namespace movieinfotests;

// Only names the fixture, so the tests group under MovieInfoStoreTest.
class MovieInfoStoreTest : public MovieInfoStoreFixture {};

// A restart builds a new store over the same folder. The third answer arriving without a second
// request shows the entry was read back from disk, and it decodes to the same JSON as the first.
TEST_F(MovieInfoStoreTest, AFilmIsRequestedOnceAndThenAnsweredFromTheCacheAlsoAfterARestart) {
    const auto meridian = film("Copper Meridian");
    server.enqueue(ScriptedAnswer::json(200, kMovie));
    const auto first = runTask(store->getMovieInfo(meridian));
    EXPECT_EQ(first.identifier, 4101);
    EXPECT_EQ(first.title, "Copper Meridian");
    EXPECT_EQ(server.requestCount(), 1u);

    const auto second = runTask(store->getMovieInfo(meridian));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(json(second), json(first));

    restartStore();
    const auto afterRestart = runTask(store->getMovieInfo(meridian));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(afterRestart.id, first.id);
    EXPECT_EQ(json(afterRestart), json(first));
}

// A table of every fetch operation: the call, the endpoint and exact POST body it must send on a
// miss, and the cache and key where the answer must land. Numbers go as strings, and a missing
// season or episode is sent as 1. The unnumbered episode asks for season 1, episode 1, and its
// season lookup for season 3 sends season 3 with episode 1. Season entries are keyed by channel
// key, serie id and season joined by dashes, as upperId plus "-8802-2"; credits by the bare
// backend id.
TEST_F(MovieInfoStoreTest, EveryOperationSendsItsRequestOnAMissAndAnswersFromItsCacheAfterwards) {
    auto meridian = film("Copper Meridian");
    // A raw name that differs from name, so the body check below proves only the name is sent.
    meridian.nameRaw = "Copper Meridian (2016) [FHD] |EN|";
    const auto tideS2E5 = episode("Hollow Tide", 2, 5);
    const auto tideUnnumbered = episode("Hollow Tide", std::nullopt, std::nullopt);
    const struct Row {
        const char* name;
        const char* answer;
        std::function<void()> call;
        std::string target;
        json body;
        const char* cache;
        std::string key;
    } rows[] = {
        {"film information", kMovie,
         [&] { EXPECT_EQ(runTask(store->getMovieInfo(meridian)).title, "Copper Meridian"); }, "/api/movie",
         json{{"name", "Copper Meridian"}}, MovieInfoStore::movieInfoCacheName, upperId(meridian)},
        {"series information", kShow,
         [&] { EXPECT_EQ(runTask(store->getTvSerieInfo(tideS2E5)).identifier, 8802); }, "/api/tvshow",
         json{{"name", "Hollow Tide"}, {"season", "2"}, {"episode", "5"}},
         MovieInfoStore::tvshowInfoCacheName, upperId(tideS2E5)},
        {"series information without numbers", kShow, [&] { runTask(store->getTvSerieInfo(tideUnnumbered)); },
         "/api/tvshow", json{{"name", "Hollow Tide"}, {"season", "1"}, {"episode", "1"}},
         MovieInfoStore::tvshowInfoCacheName, upperId(tideUnnumbered)},
        {"season information", kSeason,
         [&] { EXPECT_EQ(runTask(store->getTvSerieSeasonInfo(tideS2E5, 8802, 2)).id, 42); },
         "/api/tvshow/8802", json{{"serieId", "8802"}, {"season", "2"}, {"episode", "5"}},
         MovieInfoStore::tvshowSeasonInfoCacheName, upperId(tideS2E5) + "-8802-2"},
        {"season information without numbers", kSeason,
         [&] { runTask(store->getTvSerieSeasonInfo(tideUnnumbered, 8802, 3)); }, "/api/tvshow/8802",
         json{{"serieId", "8802"}, {"season", "3"}, {"episode", "1"}},
         MovieInfoStore::tvshowSeasonInfoCacheName, upperId(tideUnnumbered) + "-8802-3"},
        {"film credits", kCredits, [&] { EXPECT_EQ(runTask(store->getMovieCredits("4101")).cast.size(), 1); },
         "/api/movie/credits/4101", json{{"id", "4101"}}, MovieInfoStore::movieCreditsCacheName, "4101"},
        {"series credits", kCredits,
         [&] { EXPECT_EQ(runTask(store->getTvSerieCredits("8802")).crew.size(), 1); },
         "/api/tvshow/credits/8802", json{{"id", "8802"}}, MovieInfoStore::tvshowCreditsCacheName, "8802"},
    };
    // Rows share one server, so each count is taken relative to before, which grows through the
    // loop.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        server.enqueue(ScriptedAnswer::json(200, row.answer));
        const auto before = server.requestCount();
        row.call();
        ASSERT_EQ(server.requestCount(), before + 1);
        const auto request = server.requests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, row.target);
        // Only these fields: no language, no year, and the name, never the raw name.
        EXPECT_EQ(json::parse(request.body), row.body);

        // Read through a separate JsonCache over the same folder, so the entry must be on disk,
        // wrapped under an "object" field.
        const auto stored = storedEntry(row.cache, row.key);
        ASSERT_TRUE(stored) << "no entry under " << row.key;
        EXPECT_TRUE(stored->contains("object"));

        // The same call again must be served from the cache, leaving the count at before + 1.
        row.call();
        EXPECT_EQ(server.requestCount(), before + 1) << "asked again instead of answering from the cache";
    }
}

// Two channels with the same name get separate information entries because keys come from channel
// ids: two requests, distinct ids, one backend identifier 4101. Credits are keyed by that
// identifier, so both credits calls share one entry and one request, three requests in all.
TEST_F(MovieInfoStoreTest, InformationIsKeptPerChannelAndCreditsPerBackendIdentifier) {
    const auto inFirstPlaylist = film("Copper Meridian");
    const auto inSecondPlaylist = film("Copper Meridian");
    server.enqueue(ScriptedAnswer::json(200, kMovie));
    server.enqueue(ScriptedAnswer::json(200, kMovie));
    server.enqueue(ScriptedAnswer::json(200, kCredits));
    const auto first = runTask(store->getMovieInfo(inFirstPlaylist));
    const auto second = runTask(store->getMovieInfo(inSecondPlaylist));
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.identifier, second.identifier);

    const auto credits = runTask(store->getMovieCredits(QString::number(first.identifier)));
    const auto sameCredits = runTask(store->getMovieCredits(QString::number(second.identifier)));
    EXPECT_EQ(server.requestCount(), 3u);
    EXPECT_EQ(credits.id, sameCredits.id);
}

// The four answers alternate show, season, show, season to match the order of the calls below.
// Each channel pays for its own series and season request, four in all.
TEST_F(MovieInfoStoreTest, EachEpisodeChannelHasItsOwnSeriesAndSeasonEntries) {
    const auto e1 = episode("Hollow Tide", 1, 1);
    const auto e2 = episode("Hollow Tide", 1, 2);
    for (int i = 0; i < 4; ++i) {
        server.enqueue(ScriptedAnswer::json(200, i % 2 == 0 ? kShow : kSeason));
    }
    runTask(store->getTvSerieInfo(e1));
    runTask(store->getTvSerieSeasonInfo(e1, 8802, 1));
    runTask(store->getTvSerieInfo(e2));
    runTask(store->getTvSerieSeasonInfo(e2, 8802, 1));
    EXPECT_EQ(server.requestCount(), 4u);

    // Another season of the same channel is another key.
    server.enqueue(ScriptedAnswer::json(200, kSeason));
    runTask(store->getTvSerieSeasonInfo(e1, 8802, 2));
    EXPECT_EQ(server.requestCount(), 5u);
    // Both were stored above, so neither asks again.
    runTask(store->getTvSerieSeasonInfo(e1, 8802, 1));
    runTask(store->getTvSerieInfo(e2));
    EXPECT_EQ(server.requestCount(), 5u);
}

// The key is the channel id, not its name, so a renamed channel still hits the old entry.
TEST_F(MovieInfoStoreTest, ARenamedChannelStillGetsItsCachedInformation) {
    auto meridian = film("Copper Meridian");
    server.enqueue(ScriptedAnswer::json(200, kMovie));
    const auto cached = runTask(store->getMovieInfo(meridian));
    meridian.name = "Copper Meridian (Director's Cut)";
    EXPECT_EQ(runTask(store->getMovieInfo(meridian)).id, cached.id);
    EXPECT_EQ(server.requestCount(), 1u);
}

// A 500 answer makes the task throw and leaves no entry, so the retry is a second request. A
// backend failure is never passed to the crash reporter.
TEST_F(MovieInfoStoreTest, ABackendFailureStoresNothingAndTheNextCallAsksAgain) {
    const auto meridian = film("Copper Meridian");
    server.enqueue(ScriptedAnswer::json(500, "internal error"));
    EXPECT_THROW(runTask(store->getMovieInfo(meridian)), std::exception);
    EXPECT_FALSE(storedEntry(MovieInfoStore::movieInfoCacheName, upperId(meridian)));

    server.enqueue(ScriptedAnswer::json(200, kMovie));
    EXPECT_EQ(runTask(store->getMovieInfo(meridian)).identifier, 4101);
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_TRUE(crashReporter.captured().empty());
}

// The entry is written only after the backend answers, and a failing write becomes the task's
// error: exactly one request, and no answer returned.
TEST_F(MovieInfoStoreTest, AFailedCacheWriteFailsTheOperationAlthoughTheBackendAnswered) {
    const auto meridian = film("Copper Meridian");
    // A folder that can be neither found nor made: every write fails, reads find nothing.
    const auto folder = cachesFolder() / MovieInfoStore::movieInfoCacheName;
    // The folder the store made at construction is removed first, so the symlink can take its
    // place.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory_symlink(cachesFolder() / "gone" / "deeper", folder);

    server.enqueue(ScriptedAnswer::json(200, kMovie));
    try {
        runTask(store->getMovieInfo(meridian));
        FAIL() << "answered although the write failed";
    } catch (const CacheError& error) {
        EXPECT_EQ(error.kind(), CacheError::Kind::io);
    }
    EXPECT_EQ(server.requestCount(), 1u);
}

// Four ways an entry file can open but not be read: bytes that are not JSON, JSON of the wrong
// shape, a valid film without its videos field, and a valid entry written under another key then
// moved into this key's file. Each costs one request, one crash report and one error line that
// names the cache but not the key. The refetched answer then replaces the entry, so later reads,
// also after a restart, hit the cache without another report.
TEST_F(MovieInfoStoreTest, AnEntryThatCannotBeReadIsReportedRemovedAndFetchedAgainOnce) {
    const struct {
        const char* name;
        std::function<void(const std::string& key)> damage;
    } rows[] = {
        {"not an entry at all",
         [&](const std::string& key) {
             std::ofstream(rawCache(MovieInfoStore::movieInfoCacheName).entryPath(key)) << "\x01garbage{";
         }},
        {"an entry of another form",
         [&](const std::string& key) {
             rawCache(MovieInfoStore::movieInfoCacheName)
                 .setValue(json{{"object", {{"title", 1}, {"id", "no"}}}}, key);
         }},
        {"a film without its required videos",
         [&](const std::string& key) {
             // Starts from the store's own encoding of an empty film, so only the removed videos
             // field makes it unreadable.
             auto stored = json(MovieInfo::fromDto(TVKAPI::MovieInfo{}));
             stored.erase("videos");
             rawCache(MovieInfoStore::movieInfoCacheName).setValue(json{{"object", stored}}, key);
         }},
        {"the entry of another key",
         [&](const std::string& key) {
             auto raw = rawCache(MovieInfoStore::movieInfoCacheName);
             raw.setValue(json{{"object", json(MovieInfo::fromDto(TVKAPI::MovieInfo{}))}}, "other");
             std::filesystem::rename(raw.entryPath("other"), raw.entryPath(key));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new film for each row gives a fresh key. Store, server and reporter persist across
        // rows, so counts are taken relative to before.
        const auto meridian = film("Copper Meridian");
        const auto key = upperId(meridian);
        row.damage(key);
        const auto reportsBefore = crashReporter.captured().size();
        const auto requestsBefore = server.requestCount();

        server.enqueue(ScriptedAnswer::json(200, kMovie));
        const auto fetched = runTask(store->getMovieInfo(meridian));
        EXPECT_EQ(fetched.identifier, 4101);
        EXPECT_EQ(server.requestCount(), requestsBefore + 1);
        EXPECT_EQ(crashReporter.captured().size(), reportsBefore + 1);
        // Flushed before the sink is read, as every log check here does.
        log.flush();
        ASSERT_FALSE(logSink->records().empty());
        const auto line = logSink->records().back();
        EXPECT_EQ(line.level, platform::logging::LogLevel::error);
        EXPECT_EQ(line.text.rfind("reading cached entry of \"movie-info-storage\": ", 0), 0u) << line.text;
        EXPECT_EQ(line.text.find(key), std::string::npos) << "the key is no part of the report";

        // Repaired: served from the cache from now on, without another report.
        EXPECT_EQ(runTask(store->getMovieInfo(meridian)).id, fetched.id);
        // A restart shows the replaced entry is also read back from the folder.
        restartStore();
        EXPECT_EQ(runTask(store->getMovieInfo(meridian)).id, fetched.id);
        EXPECT_EQ(server.requestCount(), requestsBefore + 1);
        EXPECT_EQ(crashReporter.captured().size(), reportsBefore + 1);
    }
}

// Unlike unreadable contents, a file that cannot be opened is an io CacheError: the task fails
// before any request, and nothing reaches the crash reporter.
TEST_F(MovieInfoStoreTest, AnEntryThatCannotBeOpenedFailsTheOperationWithoutARequest) {
    const auto meridian = film("Copper Meridian");
    // A directory in place of the entry file: the file system refuses to read it.
    std::filesystem::create_directory(
        rawCache(MovieInfoStore::movieInfoCacheName).entryPath(upperId(meridian)));
    try {
        runTask(store->getMovieInfo(meridian));
        FAIL() << "answered although the entry could not be read";
    } catch (const CacheError& error) {
        EXPECT_EQ(error.kind(), CacheError::Kind::io);
    }
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(crashReporter.captured().empty());
}

// Debug is added to the level mask, which lacks it by default (see the next test). A miss logs the
// getting and requesting lines, and a hit logs getting and getting cached: three distinct texts in
// four records, all from the season lookup. The other operations log nothing on a miss.
TEST_F(MovieInfoStoreTest, TheSeasonLookupWritesItsThreeDebugLinesAndNothingElseLogs) {
    log.setLevelMask(log.levelMask() | static_cast<unsigned>(platform::logging::LogLevel::debug));
    const auto tide = episode("Hollow Tide", 2, 5);
    server.enqueue(ScriptedAnswer::json(200, kSeason));
    runTask(store->getTvSerieSeasonInfo(tide, 8802, 2));
    runTask(store->getTvSerieSeasonInfo(tide, 8802, 2));
    log.flush();
    const std::string subject = "Hollow Tide with serieId 8802 and seasonSnumer 2";
    EXPECT_EQ(logSink->texts(), (std::vector<std::string>{
                                    "getting tv serie info for " + subject,
                                    "requesting tv serie info for " + subject,
                                    "getting tv serie info for " + subject,
                                    "getting cached tv serie info for " + subject,
                                }));
    for (const auto& record : logSink->records()) {
        EXPECT_EQ(record.level, platform::logging::LogLevel::debug);
        EXPECT_EQ(record.source.file, "Stores/MovieInfoStore");
        EXPECT_EQ(record.source.function, "getTvSerieSeasonInfo(with:serieId:seasonNumber:)");
    }

    // Cleared, so only lines from the operations below can appear.
    logSink->clear();
    server.enqueue(ScriptedAnswer::json(200, kMovie));
    server.enqueue(ScriptedAnswer::json(200, kShow));
    server.enqueue(ScriptedAnswer::json(200, kCredits));
    runTask(store->getMovieInfo(film("Copper Meridian")));
    runTask(store->getTvSerieInfo(tide));
    runTask(store->getTvSerieCredits("8802"));
    log.flush();
    EXPECT_TRUE(logSink->texts().empty());
}

// Without raising the mask, the season lookup's debug lines are filtered out.
TEST_F(MovieInfoStoreTest, TheDebugLinesAreNotWrittenAtTheAppsLevel) {
    server.enqueue(ScriptedAnswer::json(200, kSeason));
    runTask(store->getTvSerieSeasonInfo(episode("Hollow Tide", 1, 1), 8802, 1));
    log.flush();
    EXPECT_TRUE(logSink->texts().empty());
}

// The five caches are made in the listed order, and construction stops at the first folder that
// fails. Blocking index 2 with a file, for example, throws CacheError and leaves folders 0 and 1
// made, while 3 and 4 are never made.
TEST_F(MovieInfoStoreTest, TheCachesAreMadeInTheirOrderAndAFolderThatCannotBeMadeStopsTheConstruction) {
    const char* order[] = {MovieInfoStore::movieInfoCacheName, MovieInfoStore::tvshowInfoCacheName,
                           MovieInfoStore::tvshowSeasonInfoCacheName, MovieInfoStore::tvshowCreditsCacheName,
                           MovieInfoStore::movieCreditsCacheName};
    for (const auto* name : order) {
        EXPECT_TRUE(std::filesystem::is_directory(cachesFolder() / name)) << name;
    }
    for (std::size_t blocked = 0; blocked < std::size(order); ++blocked) {
        SCOPED_TRACE(order[blocked]);
        // A fresh root for each case, so folders made in an earlier case cannot count.
        QTemporaryDir root;
        const std::filesystem::path folder = root.path().toStdString();
        std::ofstream(folder / order[blocked]) << "a file where the folder belongs";
        EXPECT_THROW(makeStore(folder), CacheError);
        for (std::size_t i = 0; i < std::size(order); ++i) {
            if (i != blocked) {
                EXPECT_EQ(std::filesystem::is_directory(folder / order[i]), i < blocked) << order[i];
            }
        }
    }
}

// The task is taken before the store is reset. It still completes, returns the film and writes its
// entry.
TEST_F(MovieInfoStoreTest, AFetchStartedBeforeTheStoreGoesStillFinishesAndStores) {
    const auto meridian = film("Copper Meridian");
    server.enqueue(ScriptedAnswer::json(200, kMovie));
    auto task = store->getMovieInfo(meridian);
    store.reset();
    EXPECT_EQ(runTask(std::move(task)).identifier, 4101);
    EXPECT_TRUE(storedEntry(MovieInfoStore::movieInfoCacheName, upperId(meridian)));
}

// The app's order: the store goes, then the backend, while the fetch still looks in its cache. It
// still fetches and stores, and replaces the damaged entry it finds, but reports it no more.
TEST_F(MovieInfoStoreTest, AFetchOutlivesItsStoreAndBackendAndReportsOnlyWhileTheStoreLives) {
    const auto meridian = film("Copper Meridian");
    std::ofstream(rawCache(MovieInfoStore::movieInfoCacheName).entryPath(upperId(meridian)))
        << "\x01garbage{";
    server.enqueue(ScriptedAnswer::json(200, kMovie));
    auto task = store->getMovieInfo(meridian);
    store.reset();
    backend.reset();
    EXPECT_EQ(runTask(std::move(task)).identifier, 4101);
    EXPECT_EQ(server.requestCount(), 1u);
    const auto stored = storedEntry(MovieInfoStore::movieInfoCacheName, upperId(meridian));
    ASSERT_TRUE(stored);
    // The stored form holds the film under "object", with the backend's identifier as a number.
    EXPECT_EQ(stored->at("object").at("identifier"), 4101);
    EXPECT_TRUE(crashReporter.captured().empty());
    log.flush();
    EXPECT_TRUE(logSink->texts().empty());
}

// flagEmoji adds one fixed offset to each scalar, the one that sends A to U+1F1E6, regional
// indicator A. So U (0x55) becomes U+1F1FA, and lower-case u (0x75) lands past the indicators at
// U+1F21A. Nothing is checked or trimmed: digits and spaces shift too. Absent and empty codes give
// an empty string.
TEST(FlagEmojiTest, ShiftsEveryScalarIntoTheRegionalIndicators) {
    const struct {
        const char* name;
        std::optional<QString> code;
        std::u32string flag;
    } rows[] = {
        {"absent", std::nullopt, U""},
        {"empty", QString(), U""},
        {"United States", "US", U"\U0001F1FA\U0001F1F8"},
        {"Germany", "DE", U"\U0001F1E9\U0001F1EA"},
        {"lower case gives no flag", "us", U"\U0001F21A\U0001F218"},
        {"three capitals", "DEU", U"\U0001F1E9\U0001F1EA\U0001F1FA"},
        {"a digit", "1", U"\U0001F1D6"},
        {"nothing trimmed", " A", U"\U0001F1C5\U0001F1E6"},
        {"past the last scalar", QString::fromUcs4(U"\U000F0E5B"), U""},
        {"the last scalar that stays", QString::fromUcs4(U"A\U000F0E5A\U0010FFFF"), U"\U0001F1E6\U0010FFFF"},
    };
    // A scalar whose shifted value would pass U+10FFFF is dropped. U+F0E5B alone shifts to
    // 0x110000 and gives nothing, while U+F0E5A shifts to exactly U+10FFFF and stays. In the last
    // row, A and U+F0E5A remain and U+10FFFF is dropped.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(flagEmoji(row.code), QString::fromStdU32String(row.flag));
    }
}

} // namespace
