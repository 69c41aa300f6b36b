#include "app/TalovenApp.hpp"
#include "app/tests/MovieInfoStoreFixture.hpp"
#include "platform/cache/JsonCache.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

namespace {

using platform::http::testing::LoopbackServer;
using platform::http::testing::ScriptedAnswer;
using testsupport::runTask;
using namespace movieinfotests;

// The app goes while the film information's request waits for the server and while the series'
// fetches still look in their caches (one of them at a damaged entry, which it replaces). The
// fetches outlive their store on purpose: they must still finish and store afterwards, and never
// reach what the app destroyed.
TEST(AppTeardown, FetchesUnderWayFinishAndStoreAfterTheAppIsGone) {
    testsupport::application();
    LoopbackServer server;
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(200, kMovie)));
    // The two series requests come in either order.
    for (const auto& [path, body] :
         {std::pair{"/api/tvshow", kShow}, std::pair{"/api/tvshow/1399", kSeason}}) {
        server.route(path, [body](const httplib::Request&, httplib::Response& response) {
            response.set_content(body, "application/json");
        });
    }
    testsupport::TestPlatform platform(std::map<std::string, std::string, std::less<>>{
        {"TALOVEN_SERVICE_ENV", "local"}, {"TALOVEN_BASE_URL", server.baseUrl()}});
    auto app = std::make_unique<TalovenApp>(platform.make());
    // Debug lines too: the season fetch logs each of its steps.
    app->log().setLevelMask(app->log().levelMask() |
                            static_cast<unsigned>(platform::logging::LogLevel::debug));
    const std::filesystem::path caches = app->platform().folders.caches.toStdString();
    const auto rawCache = [&](const char* name) {
        return platform::cache::JsonCache(platform::cache::DiskConfig{name, caches});
    };

    const auto heat = film("Heat");
    const auto dark = episode("Dark", 2, 1);
    const auto showKey = MovieInfoStore::channelKey(dark);
    std::ofstream(rawCache(MovieInfoStore::tvshowInfoCacheName).entryPath(showKey)) << "\x01garbage{";

    auto film = app->movieInfoStore()->getMovieInfo(heat);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == 1; }, 10000));
    auto show = app->movieInfoStore()->getTvSerieInfo(dark);
    auto season = app->movieInfoStore()->getTvSerieSeasonInfo(dark, 1399, 2);

    // The held answer goes once the app has begun to go: its end waits for the request under way.
    std::thread lateAnswer([&server] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.release();
    });
    app.reset();
    lateAnswer.join();

    EXPECT_EQ(runTask(std::move(film)).identifier, 949);
    EXPECT_EQ(runTask(std::move(show)).identifier, 1399);
    EXPECT_EQ(runTask(std::move(season)).seasonNumber, 2);
    EXPECT_EQ(server.requestCount(), 3u);
    EXPECT_TRUE(rawCache(MovieInfoStore::movieInfoCacheName)
                    .valueIfPresent(MovieInfoStore::channelKey(heat))
                    .has_value());
    EXPECT_TRUE(rawCache(MovieInfoStore::tvshowInfoCacheName).valueIfPresent(showKey).has_value());
    EXPECT_TRUE(rawCache(MovieInfoStore::tvshowSeasonInfoCacheName)
                    .valueIfPresent(MovieInfoStore::seasonKey(dark, 1399, 2))
                    .has_value());
}

} // namespace
