// The film and series poster look-ups against a loopback backend, and their use by the picture view.
#include "app/Async/AsyncBackend.hpp"
#include "app/Environment/DefaultServices.hpp"
#include "app/Views/Channels/TvSeries/TvSeriePosterFetcher.hpp"
#include "app/Views/Channels/Vod/VodPosterFetcher.hpp"
#include "app/Views/Pictures/ChannelImageModel.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/images/PictureNetworkAccessManager.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using platform::http::testing::LoopbackServer;
using platform::http::testing::ScriptedAnswer;
using testsupport::runTask;
using TVKDB::ChannelType;

// Builds a series episode with a fresh random id on each call, so channels with the same name
// still differ by id. Film tests switch channelType to vod afterwards.
Channel episode(const char* name, std::optional<std::int64_t> season, std::optional<std::int64_t> number) {
    Channel channel;
    channel.id = QUuid::createUuid();
    channel.name = QString::fromLatin1(name);
    channel.indexableName = "avi";
    channel.channelType = ChannelType::tvSerie;
    channel.seasonNumber = season;
    channel.episodeNumber = number;
    return channel;
}

class PosterFetcherTest : public ::testing::Test {
protected:
    // Both fetchers share the movie service and the backend, and must be wired before any fetch.
    PosterFetcherTest() {
        film.setServices(services.movieService(), &backend);
        series.setServices(services.movieService(), &backend);
    }

    // Parses the body of the request the server recorded at that index; at() throws if fewer
    // requests arrived.
    nlohmann::json body(std::size_t index) const {
        return nlohmann::json::parse(server.requests().at(index).body);
    }
    // Queues one 200 JSON answer of the form {"posterUrl": ...} for the next look-up.
    void answer(const std::string& posterUrl) {
        server.enqueue(ScriptedAnswer::json(200, nlohmann::json{{"posterUrl", posterUrl}}.dump()));
    }

    QGuiApplication& application = testsupport::application();
    LoopbackServer server;
    // Only the base URL and the service environment are given, and the base URL points at the
    // loopback server. server is declared before services, so it exists whenever this lookup is
    // called.
    DefaultServices services{[this](std::string_view key) -> std::optional<std::string> {
        if (key == "TALOVEN_BASE_URL") {
            return server.baseUrl();
        }
        if (key == "TALOVEN_SERVICE_ENV") {
            return "local";
        }
        return std::nullopt;
    }};
    AsyncBackend backend{2};
    VodPosterFetcher film;
    TvSeriePosterFetcher series;
};

// Season 2 and episode 3 stay set on the film to show that only the name is sent, in a POST to
// /api/movie/poster.
TEST_F(PosterFetcherTest, AFilmIsLookedUpByItsNameAlone) {
    answer("https://images.example/copper-meridian.jpg");
    auto meridian = episode("Copper Meridian", 2, 3);
    meridian.channelType = ChannelType::vod;
    EXPECT_EQ(runTask(film.fetch(meridian)), QUrl("https://images.example/copper-meridian.jpg"));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].path, "/api/movie/poster");
    EXPECT_EQ(body(0), (nlohmann::json{{"name", "Copper Meridian"}}));
}

TEST_F(PosterFetcherTest, ASeriesIsLookedUpByNameSeasonAndEpisode) {
    // Season and episode are sent as strings. An absent value becomes "1" while a zero season
    // stays "0", so {0, none} sends "0" and "1".
    const struct {
        std::optional<std::int64_t> season, episode;
        const char* sentSeason;
        const char* sentEpisode;
    } cases[] = {{3, 7, "3", "7"}, {std::nullopt, std::nullopt, "1", "1"}, {0, std::nullopt, "0", "1"}};
    // The server keeps requests from earlier cases, so index picks out this case's request.
    std::size_t index = 0;
    for (const auto& c : cases) {
        answer("https://images.example/hollow-tide.jpg");
        EXPECT_EQ(runTask(series.fetch(episode("Hollow Tide", c.season, c.episode))),
                  QUrl("https://images.example/hollow-tide.jpg"));
        EXPECT_EQ(server.requests().at(index).path, "/api/tvshow/poster");
        EXPECT_EQ(
            body(index),
            (nlohmann::json{{"name", "Hollow Tide"}, {"season", c.sentSeason}, {"episode", c.sentEpisode}}))
            << "no language, no year";
        ++index;
    }
}

TEST_F(PosterFetcherTest, AnAnswerThatIsNoAddressGivesNone) {
    // Empty, non-address and relative answers all give none. Each fetch consumes its own answer,
    // so one is queued before each call.
    for (const char* posterUrl : {"", "not an address", "/relative/poster.jpg"}) {
        answer(posterUrl);
        EXPECT_EQ(runTask(film.fetch(episode("Copper Meridian", std::nullopt, std::nullopt))), std::nullopt)
            << posterUrl;
        answer(posterUrl);
        EXPECT_EQ(runTask(series.fetch(episode("Hollow Tide", 1, 1))), std::nullopt) << posterUrl;
    }
}

// A 404 status and a truncated JSON body both surface as exceptions from runTask.
TEST_F(PosterFetcherTest, TheServicesErrorsArePassedOn) {
    server.enqueue(ScriptedAnswer::json(404, "{}"));
    EXPECT_ANY_THROW(runTask(film.fetch(episode("Copper Meridian", std::nullopt, std::nullopt))));
    server.enqueue(ScriptedAnswer::json(200, "{\"unexpected\": true"));
    EXPECT_ANY_THROW(runTask(series.fetch(episode("Hollow Tide", 1, 1))));
}

// Look-ups are shared: two episodes of one series, and two films with the same name but different
// ids, make only two /api/ requests in total.
TEST_F(PosterFetcherTest, EpisodesOfOneSeriesAndFilmsOfOneNameAskOnce) {
    QTemporaryDir caches;
    ChannelImageStore store(caches.path().toStdString());
    platform::images::PictureNetworkAccessManager manager;
    server.setFallback(ScriptedAnswer::bytes(404, "no", "text/plain")); // the pictures themselves
    // Each call uses a fresh model that shares the store, manager and fetcher, runs the load to
    // completion, and returns cachedLogo. Any reuse must therefore come from the store or the
    // fetcher, not the model.
    const auto show = [&](const Channel& channel, ChannelImageFetcher& fetcher) {
        ChannelImageModel model;
        model.setStore(&store);
        model.setNetworkManager(&manager);
        model.setFetcher(&fetcher);
        model.setChannel(channel);
        runTask(model.loadTask());
        return model.cachedLogo();
    };
    // One answer serves both episodes, so the second episode, with a different season and episode,
    // must reuse the first result.
    answer(server.url("/posters/hollow-tide.jpg"));
    const auto first = show(episode("Hollow Tide", 1, 1), series);
    const auto second = show(episode("Hollow Tide", 2, 5), series);
    EXPECT_EQ(first->url, QUrl(QString::fromStdString(server.url("/posters/hollow-tide.jpg"))));
    EXPECT_EQ(second->url, first->url);

    auto meridian = episode("Copper Meridian", std::nullopt, std::nullopt);
    meridian.channelType = ChannelType::vod;
    auto meridianElsewhere = meridian;
    meridianElsewhere.id = QUuid::createUuid();
    answer(server.url("/posters/copper-meridian.jpg"));
    show(meridian, film);
    EXPECT_EQ(show(meridianElsewhere, film)->url,
              QUrl(QString::fromStdString(server.url("/posters/copper-meridian.jpg"))));

    // rfind at position 0 is a prefix test, so only look-ups are counted and picture downloads are
    // not: one for the series plus one for the film.
    std::size_t lookUps = 0;
    for (const auto& request : server.requests()) {
        lookUps += request.path.rfind("/api/", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(lookUps, 2u);
}

} // namespace
