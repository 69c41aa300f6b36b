/*
 * Tests the TV series detail screen model in two setups. The first fixture runs it over a movie
 * info store whose requests go to a scripted loopback server. It checks that a load fetches show
 * info, the first listed season and credits, that episodes are matched to channels by number, and
 * that failures fall back to listing the channels as "Episode N". The second setup replaces the
 * store with ScriptedSeasons, whose season answers wait on per-season promises that the test
 * releases, so season loads can finish in any order. Those tests check that only the latest chosen
 * season's answer or failure applies, and that a destroyed screen is not written to.
 */
#include "app/Views/Channels/TvSeries/TvSerieDetailViewModel.hpp"
#include "app/Views/Screen/ScreenReporter.hpp"
#include "app/tests/MovieInfoStoreFixture.hpp"
#include "platform/tests/support/ProcessUntil.hpp"
#include "platform/web/RecordingWebPageOpener.hpp"

#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <qcoro/qcorofuture.h>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace movieinfotests;
using platform::http::testing::ScriptedAnswer;
using testsupport::runTask;
using TVKDB::ChannelType;

// Waits through processUntil with a ten-second limit. Tests assert on its result, so a timeout
// fails the test.
bool settle(const std::function<bool()>& condition) {
    return testsupport::processUntil(condition, std::chrono::seconds(10));
}

// Takes each row's "title", the text the episode list shows.
std::vector<QString> titles(const QVariantList& rows) {
    std::vector<QString> result;
    for (const auto& row : rows) {
        result.push_back(row.toMap().value("title").toString());
    }
    return result;
}

// Builds a season answer with id 40 plus the season, and episodes with the given numbers named
// "S<season>E<n>". For example, seasonAnswer(1, {3}) gives id 41 and one episode named "S1E3".
std::string seasonAnswer(std::int64_t season, std::initializer_list<int> numbers) {
    nlohmann::json episodes = nlohmann::json::array();
    for (const auto number : numbers) {
        episodes.push_back({{"id", number},
                            {"name", "S" + std::to_string(season) + "E" + std::to_string(number)},
                            {"episodeNumber", number},
                            {"stillUrl", "https://i/" + std::to_string(number) + ".jpg"},
                            {"voteAverage", 1},
                            {"voteCount", 1}});
    }
    return nlohmann::json{{"id", 40 + season},
                          {"name", "Season " + std::to_string(season)},
                          {"seasonNumber", season},
                          {"posterUrl", ""},
                          {"episodes", episodes}}
        .dump();
}

class TvSerieDetailViewModelTest : public MovieInfoStoreFixture {
protected:
    TvSerieDetailViewModelTest() {
        // The store, reporter and page opener are wired before any test runs.
        model.setStore(store.get());
        model.setReporter(&reporter);
        model.setPageOpener(opener.get());
    }

    // Episodes 3, 4 and 5 of season 1 and episode 1 of season 2 of "Hollow Tide"; the screen's channel is
    // the first.
    void addHollowTide() {
        const auto section = addSection("Alpha");
        std::vector<Channel> channels;
        channels.push_back(
            Channel::fromDao(addChannel(section, "Hollow Tide", ChannelType::tvSerie, 0, 1, 3)));
        addChannel(section, "Hollow Tide", ChannelType::tvSerie, 1, 1, 4);
        addChannel(section, "Hollow Tide", ChannelType::tvSerie, 2, 1, 5);
        addChannel(section, "Hollow Tide", ChannelType::tvSerie, 3, 2, 1);
        addChannel(section, "Hollow Tide", ChannelType::tvSerie, 4, std::nullopt, 6); // no season: dropped
        model.setChannel(channels[0]);
    }

    // Keeps only the texts of error-level records.
    std::vector<std::string> errorLines() const {
        std::vector<std::string> lines;
        for (const auto& record : logSink->records()) {
            if (record.level == platform::logging::LogLevel::error) {
                lines.push_back(record.text);
            }
        }
        return lines;
    }

    // Request paths in the order the server received them.
    std::vector<std::string> paths() const {
        std::vector<std::string> result;
        for (const auto& request : server.requests()) {
            result.push_back(request.path);
        }
        return result;
    }

    // Sends the screen's errors to both the log and the error reporter, so they show in the sink
    // and in the crash reporter double.
    ScreenReporter reporter{log, errorReporter};
    std::shared_ptr<platform::web::RecordingWebPageOpener> opener =
        std::make_shared<platform::web::RecordingWebPageOpener>();
    TvSerieDetailViewModel model;
};

TEST_F(TvSerieDetailViewModelTest, ALoadListsTheSeasonsAndMatchesEpisodesByNumber) {
    addHollowTide();
    // Answers are served in order: show info, then season 1, then credits. The answer gives three
    // seasons, while only two seasons have channels.
    server.enqueue(ScriptedAnswer::json(
        200, R"({"id":8802,"name":"Hollow Tide","originalName":"Hollow Tide","numberOfSeasons":3,
      "popularity":1,"voteAverage":8,"voteCount":1,"originCountries":["DE","AT"],"genres":["Drama","Mystery"],
      "imageUrls":["https://i/p.jpg"],"videoUrls":["https://v/1","https://v/2"],"backdropUrls":["https://i/b.jpg"]})"));
    server.enqueue(ScriptedAnswer::json(200, seasonAnswer(1, {1, 2, 3, 4, 5})));
    server.enqueue(ScriptedAnswer::json(200, kCredits));
    runTask(model.loadTvShow());

    EXPECT_FALSE(model.isLoading());
    EXPECT_FALSE(model.contentNotFound());
    EXPECT_EQ(paths(),
              (std::vector<std::string>{"/api/tvshow", "/api/tvshow/8802", "/api/tvshow/credits/8802"}));
    // The season requested is the first season with channels, sent in the body as the string "1".
    EXPECT_EQ(nlohmann::json::parse(server.requests()[1].body).value("season", ""), "1");
    // The first line uses numberOfSeasons and only the first origin country's flag; the vote has
    // one decimal and the genres are upper-cased.
    EXPECT_EQ(model.infoLines(), (QStringList{"3 SEASONS 🇩🇪", "VOTE: 8.0/10", "GENRES: DRAMA, MYSTERY"}));
    // With no overview in the answer the overview reads "Content not found", and once info has
    // loaded the bar title is empty.
    EXPECT_EQ(model.overview(), "Content not found");
    EXPECT_EQ(model.barTitle(), "");
    EXPECT_EQ(model.selectedSeason(), 1);
    EXPECT_EQ(model.currentSeason(), 1);
    EXPECT_TRUE(model.showsSeasons());
    EXPECT_EQ(model.seasonLabel(), "SEASON 1");
    const auto options = model.seasonOptions();
    ASSERT_EQ(options.size(), 2);
    // The options count the channels per season, three and one; the channel without a season
    // number is not listed.
    EXPECT_EQ(options[0].toMap().value("text").toString(), "SEASON 1 (3 EPISODES)");
    EXPECT_EQ(options[1].toMap().value("text").toString(), "SEASON 2 (1 EPISODES)");
    // The season answer has episodes 1 to 5, but only 3, 4 and 5 have channels, so only those rows
    // appear, titled "N. name".
    EXPECT_EQ(titles(model.episodes()), (std::vector<QString>{"3. S1E3", "4. S1E4", "5. S1E5"}));
    EXPECT_EQ(model.episodes()[0].toMap().value("stillUrl").toString(), "https://i/3.jpg");
    EXPECT_TRUE(model.hasCredits());
    EXPECT_TRUE(model.showsGallery());
    EXPECT_TRUE(model.showsTrailer());
    EXPECT_EQ(model.backdropUrl(), "https://i/b.jpg");
    // Opens the first video URL through the recording opener.
    EXPECT_TRUE(model.openTrailer());
    ASSERT_EQ(opener->opened().size(), 1);
    EXPECT_EQ(opener->opened()[0].toString(), "https://v/1");
    EXPECT_TRUE(errorLines().empty());

    std::vector<std::pair<Channel, QString>> calls;
    QObject::connect(&model, &TvSerieDetailViewModel::actionRequested,
                     [&](const QVariant& channel, const QString& action) {
                         calls.emplace_back(channel.value<Channel>(), action);
                     });
    // Row 1 is episode 4; its "channel" value is passed back unchanged with the action "play".
    const auto fourth = model.episodes()[1].toMap().value("channel");
    model.playEpisode(fourth);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, fourth.value<Channel>());
    EXPECT_EQ(calls[0].second, "play");
}

TEST_F(TvSerieDetailViewModelTest, AnUnknownSeriesListsItsEpisodeChannelsByNumber) {
    addHollowTide();
    // A 404 on show info ends the load after one request, with no season or credits requests.
    server.enqueue(ScriptedAnswer::json(404, R"({"message":"unknown"})"));
    runTask(model.loadTvShow());
    EXPECT_TRUE(model.contentNotFound());
    EXPECT_EQ(model.barTitle(), "Hollow Tide");
    EXPECT_EQ(paths(), std::vector<std::string>{"/api/tvshow"});
    EXPECT_TRUE(model.infoLines().isEmpty());
    // The fallback rows take their numbers from the channels.
    EXPECT_EQ(titles(model.episodes()), (std::vector<QString>{"Episode 3", "Episode 4", "Episode 5"}));
    const auto lines = errorLines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 returning 0 is a starts-with check.
    EXPECT_EQ(lines[0].rfind("loading tv show info and season for channel \"Hollow Tide\": ", 0), 0u)
        << lines[0];
    EXPECT_EQ(crashReporter.captured().size(), 1u);

    // Without information the list follows the menu at once.
    model.chooseSeason(2);
    EXPECT_EQ(model.currentSeason(), 2);
    EXPECT_EQ(titles(model.episodes()), std::vector<QString>{"Episode 1"});
    // Choosing a season sent no request, since there is no show info.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(TvSerieDetailViewModelTest, WithoutEpisodeChannelsTheLoadAsksForSeasonZero) {
    // The channel is not in the database, so there are no episode channels and the load asks for
    // season 0.
    model.setChannel(episode("Lost", 1, 1)); // not in the database
    server.enqueue(ScriptedAnswer::json(200, kShow));
    server.enqueue(ScriptedAnswer::json(200, seasonAnswer(0, {1})));
    server.enqueue(ScriptedAnswer::json(200, kCredits));
    runTask(model.loadTvShow());
    // The season answer has one episode, but no channel matches it, so the list stays empty.
    EXPECT_FALSE(model.showsSeasons());
    EXPECT_TRUE(model.episodes().isEmpty());
    ASSERT_EQ(server.requestCount(), 3u);
    EXPECT_EQ(nlohmann::json::parse(server.requests()[1].body).value("season", ""), "0");
    EXPECT_EQ(model.infoLines().first(), "3 SEASONS 🇩🇪");
}

TEST_F(TvSerieDetailViewModelTest, ASeasonThatFailsInTheLoadSkipsTheCredits) {
    addHollowTide();
    server.enqueue(ScriptedAnswer::json(200, kShow));
    // A failed season stops the load before credits, lists the channels as the fallback and logs
    // one error.
    server.enqueue(ScriptedAnswer::json(404, R"({"message":"no season"})"));
    runTask(model.loadTvShow());
    EXPECT_FALSE(model.contentNotFound());
    EXPECT_FALSE(model.hasCredits());
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(titles(model.episodes()), (std::vector<QString>{"Episode 3", "Episode 4", "Episode 5"}));
    EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(TvSerieDetailViewModelTest, AFailedSeasonLoadClearsThePreviousSeasonsInformation) {
    addHollowTide();
    server.enqueue(ScriptedAnswer::json(200, kShow));
    server.enqueue(ScriptedAnswer::json(200, seasonAnswer(1, {1, 2, 3, 4, 5})));
    server.enqueue(ScriptedAnswer::json(200, kCredits));
    runTask(model.loadTvShow());
    ASSERT_EQ(titles(model.episodes()).front(), "3. S1E3");

    server.enqueue(ScriptedAnswer::json(404, R"({"message":"no season"})"));
    // A direct loadSeason failure leaves the selection at season 1; only chooseSeason changes it.
    runTask(model.loadSeason(2));
    EXPECT_EQ(model.currentSeason(), 1) << "the menu did not change the selection";
    model.chooseSeason(2);
    // Answer for the season load that chooseSeason started; settle waits for that load to finish.
    server.enqueue(ScriptedAnswer::json(404, R"({"message":"no season"})"));
    ASSERT_TRUE(settle([&] { return !model.isLoadingNewEpisodes(); }));
    EXPECT_EQ(model.currentSeason(), 2);
    // The failed load clears the season info, while the selection still moves to season 2 and the
    // list falls back to its channel.
    EXPECT_FALSE(model.tvShowSeasonInfo());
    EXPECT_EQ(titles(model.episodes()), std::vector<QString>{"Episode 1"});
    EXPECT_EQ(model.seasonLabel(), "SEASON 2");
    const auto lines = errorLines();
    ASSERT_FALSE(lines.empty());
    // The prefix ends at the colon; the next check confirms no blank follows it.
    EXPECT_EQ(lines.back().rfind("getting tv show season info for tv show \"Hollow Tide\":", 0), 0u)
        << lines.back();
    EXPECT_NE(lines.back().rfind("getting tv show season info for tv show \"Hollow Tide\": ", 0), 0u)
        << "no blank after the colon";
}

// A source whose season answers come when the test releases them.
class ScriptedSeasons final : public TvSerieDetailSource {
public:
    // Three seasons, each with one channel for episode 1.
    ScriptedSeasons() {
        info.identifier = 7;
        info.title = "Hollow Tide";
        for (std::int64_t season = 1; season <= 3; ++season) {
            Channel channel = episode("Hollow Tide", season, 1);
            episodes[season] = {channel};
        }
    }

    QCoro::Task<MovieInfoStore::GroupedEpisodes> getEpisodes(QString) override {
        auto copy = episodes;
        co_return copy;
    }
    QCoro::Task<TvShowInfo> getTvSerieInfo(Channel) override {
        auto copy = info;
        co_return copy;
    }
    // Waits on the season's gate. After release, a season in failing throws; any other season
    // answers with one episode named "Season N opener".
    QCoro::Task<TvShowSeasonInfo> getTvSerieSeasonInfo(Channel, std::int64_t, std::int64_t season) override {
        auto future = gate(season).future();
        co_await future;
        if (failing.count(season) > 0) {
            throw std::runtime_error("season " + std::to_string(season) + " unavailable");
        }
        TvShowSeasonInfo answer;
        answer.seasonNumber = season;
        TvShowEpisodeInfo only;
        only.episodeNumber = 1;
        only.name = QStringLiteral("Season %1 opener").arg(season);
        answer.episodes = {only};
        co_return answer;
    }
    QCoro::Task<Credits> getTvSerieCredits(QString) override { co_return Credits{}; }

    void release(std::int64_t season) { gate(season).finish(); }
    // Creates and starts a season's promise on first use, so a season load and release reach the
    // same gate whichever comes first.
    QPromise<void>& gate(std::int64_t season) {
        auto& promise = m_gates[season];
        if (!promise) {
            promise = std::make_unique<QPromise<void>>();
            promise->start();
        }
        return *promise;
    }

    MovieInfoStore::GroupedEpisodes episodes;
    TvShowInfo info;
    std::set<std::int64_t> failing;

private:
    // One promise per season, owned by the source.
    std::map<std::int64_t, std::unique_ptr<QPromise<void>>> m_gates;
};

class TvSerieSeasonRaceTest : public ::testing::Test {
protected:
    TvSerieSeasonRaceTest() {
        testsupport::application();
        log.addSink(logSink);
        model.setSource(source);
        model.setReporter(&reporter);
        model.setChannel(episode("Hollow Tide", 1, 1));
        // Season 1's gate is released before the load runs to completion, so every test starts
        // with season 1 listed.
        auto load = model.loadTvShow();
        source->release(1);
        runTask(std::move(load));
    }

    // Lets pending answers arrive without waiting for a condition.
    static void drain() {
        // Twenty rounds of up to five milliseconds. Tests that check nothing changes have no
        // condition to wait for.
        for (int round = 0; round < 20; ++round) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    QString shownOpener() const { return titles(model.episodes()).front(); }

    platform::logging::LogCenter log;
    std::shared_ptr<platform::logging::CapturingSink> logSink =
        std::make_shared<platform::logging::CapturingSink>();
    platform::crash::RecordingCrashReporter crashReporter;
    platform::logging::ErrorReporter errorReporter{log, crashReporter};
    ScreenReporter reporter{log, errorReporter};
    std::shared_ptr<ScriptedSeasons> source = std::make_shared<ScriptedSeasons>();
    TvSerieDetailViewModel model;
};

TEST_F(TvSerieSeasonRaceTest, OnlyTheLatestSeasonLoadApplies) {
    ASSERT_EQ(shownOpener(), "1. Season 1 opener");
    const struct {
        const char* name;
        std::vector<std::int64_t> releaseOrder;
    } rows[] = {
        {"the earlier answer comes last", {3, 2}},
        {"the earlier answer comes first", {2, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh source per row, so gates finished in the earlier row do not answer at once.
        source = std::make_shared<ScriptedSeasons>();
        model.setSource(source);
        // Returns to season 1 for a known starting state.
        model.chooseSeason(1);
        source->release(1);
        ASSERT_TRUE(settle([&] { return !model.isLoadingNewEpisodes(); }));

        model.chooseSeason(2);
        model.chooseSeason(3);
        EXPECT_TRUE(model.isLoadingNewEpisodes());
        EXPECT_EQ(model.seasonLabel(), "SEASON 1") << "the label names the listed season while loading";
        // Releases the seasons in the row's order, draining after each one. In both orders season
        // 3, the latest choice, must be the one shown.
        for (const auto season : row.releaseOrder) {
            source->release(season);
            drain();
        }
        EXPECT_FALSE(model.isLoadingNewEpisodes());
        EXPECT_EQ(model.currentSeason(), 3);
        EXPECT_EQ(model.tvShowSeasonInfo()->seasonNumber, 3);
        EXPECT_EQ(shownOpener(), "1. Season 3 opener");
    }
}

TEST_F(TvSerieSeasonRaceTest, AStaleFailureNeitherClearsNorReports) {
    // Season 2 fails after season 3 has applied; as a superseded load, its failure must not clear
    // the info or be reported.
    source->failing.insert(2);
    model.chooseSeason(2);
    model.chooseSeason(3);
    source->release(3);
    ASSERT_TRUE(settle([&] { return !model.isLoadingNewEpisodes(); }));
    source->release(2);
    drain();
    EXPECT_EQ(model.tvShowSeasonInfo()->seasonNumber, 3);
    EXPECT_TRUE(crashReporter.captured().empty());
}

TEST_F(TvSerieSeasonRaceTest, TheLatestFailureClearsTheInformation) {
    source->failing.insert(3);
    model.chooseSeason(2);
    model.chooseSeason(3);
    // Season 2 succeeds but is stale. Season 3's failure is the latest, so the info is cleared,
    // the list falls back to "Episode 1", and exactly one report is made.
    source->release(2);
    source->release(3);
    ASSERT_TRUE(settle([&] { return !model.isLoadingNewEpisodes(); }));
    drain();
    EXPECT_EQ(model.currentSeason(), 3);
    EXPECT_FALSE(model.tvShowSeasonInfo());
    EXPECT_EQ(shownOpener(), "Episode 1");
    EXPECT_EQ(crashReporter.captured().size(), 1u);
}

TEST_F(TvSerieSeasonRaceTest, AScreenClosedDuringASeasonLoadIsNotWrittenTo) {
    // A separate screen, so it can be destroyed without touching the fixture's model.
    auto screen = std::make_unique<TvSerieDetailViewModel>();
    screen->setSource(source);
    screen->setReporter(&reporter);
    screen->setChannel(episode("Hollow Tide", 1, 1));
    auto load = screen->loadTvShow();
    runTask(std::move(load)); // season 1 was released by the fixture
    source->failing.insert(2);
    screen->chooseSeason(2);
    // Destroyed while season 2's load waits on its gate. Releasing it afterwards must not write to
    // the screen or report the failure.
    screen.reset();
    source->release(2);
    drain();
    EXPECT_TRUE(crashReporter.captured().empty());
}

} // namespace
