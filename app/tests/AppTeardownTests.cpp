#include "app/TalovenApp.hpp"
#include "app/tests/MovieInfoStoreFixture.hpp"
#include "database/BackgroundTaskDao.hpp"
#include "database/ChannelDao.hpp"
#include "database/PlaylistDao.hpp"
#include "database/SectionDao.hpp"
#include "platform/cache/JsonCache.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/sql/Record.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QDateTime>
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
         {std::pair{"/api/tvshow", kShow}, std::pair{"/api/tvshow/8802", kSeason}}) {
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

    const auto meridian = film("Copper Meridian");
    const auto tide = episode("Hollow Tide", 2, 1);
    const auto showKey = MovieInfoStore::channelKey(tide);
    std::ofstream(rawCache(MovieInfoStore::tvshowInfoCacheName).entryPath(showKey)) << "\x01garbage{";

    auto film = app->movieInfoStore()->getMovieInfo(meridian);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == 1; }, 10000));
    auto show = app->movieInfoStore()->getTvSerieInfo(tide);
    auto season = app->movieInfoStore()->getTvSerieSeasonInfo(tide, 8802, 2);

    // The held answer goes once the app has begun to go: its end waits for the request under way.
    std::thread lateAnswer([&server] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.release();
    });
    app.reset();
    lateAnswer.join();

    EXPECT_EQ(runTask(std::move(film)).identifier, 4101);
    EXPECT_EQ(runTask(std::move(show)).identifier, 8802);
    EXPECT_EQ(runTask(std::move(season)).seasonNumber, 2);
    EXPECT_EQ(server.requestCount(), 3u);
    EXPECT_TRUE(rawCache(MovieInfoStore::movieInfoCacheName)
                    .valueIfPresent(MovieInfoStore::channelKey(meridian))
                    .has_value());
    EXPECT_TRUE(rawCache(MovieInfoStore::tvshowInfoCacheName).valueIfPresent(showKey).has_value());
    EXPECT_TRUE(rawCache(MovieInfoStore::tvshowSeasonInfoCacheName)
                    .valueIfPresent(MovieInfoStore::seasonKey(tide, 8802, 2))
                    .has_value());
}

// The launch and background tasks' guide update: the app goes while the update's request waits for
// the server. The update stops with the app and never reaches its freed database, log or backend;
// it stores nothing of the late answer and leaves the run record as the previous run left it, so
// that the next launch fetches the guide again.
TEST(AppTeardown, AGuideUpdateUnderWayStopsWithTheApp) {
    testsupport::application();
    const auto now = QDateTime::currentDateTimeUtc();
    const auto iso = [](const QDateTime& date) {
        return date.toString(Qt::ISODate).toStdString();
    };
    LoopbackServer server;
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(
        200, R"([{"indexableName":"news1","startDate":")" + iso(now.addSecs(-600)) + R"(","endDate":")" +
                 iso(now.addSecs(3000)) + R"(","title":"Evening News"}])")));
    testsupport::TestPlatform platform(std::map<std::string, std::string, std::less<>>{
        {"TALOVEN_SERVICE_ENV", "local"}, {"TALOVEN_BASE_URL", server.baseUrl()}});
    auto parts = platform.make();
    parts.programmeUpdate = nullptr; // the app's own updater
    auto app = std::make_unique<TalovenApp>(std::move(parts));
    const auto database = app->database()->database();

    // A playlist with one live channel, and a run record of two days ago: today's update is due.
    const auto lastRun = TVKDB::Date(std::chrono::seconds(now.addDays(-2).toSecsSinceEpoch()));
    runTask(app->database()->write([lastRun](platform::sql::Database& connection) {
        TVKDB::PlaylistDao playlist;
        playlist.id = TVKDB::Uuid::random();
        playlist.name = "Home";
        platform::sql::save(connection, playlist);
        const auto section = TVKDB::Uuid::random();
        TVKDB::SectionDao::insertBatch(connection, {TVKDB::SectionDao{section, "News", 0, playlist.id, {}}});
        TVKDB::ChannelDao channel;
        channel.id = TVKDB::Uuid::random();
        channel.indexableName = "news1";
        channel.url = "http://streams.test/live/1.ts";
        channel.name = "News One";
        channel.nameRaw = "News One";
        channel.sectionId = section;
        TVKDB::ChannelDao::insertBatch(connection, {channel});
        platform::sql::save(connection, TVKDB::BackgroundTaskDao{TVKDB::Uuid::random(), std::nullopt,
                                                                 TVKDB::BackgroundTaskType::programmeUpdate,
                                                                 TVKDB::BackgroundTaskState::idle, lastRun});
    }));

    // What the launch task and the background task run; they keep no hold on it.
    auto update = app->programmeUpdater();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == 1; }, 10000));
    std::thread lateAnswer([&server] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.release();
    });
    app.reset();
    lateAnswer.join();

    // Runs the event loop until the update has resumed on the answer and ended.
    EXPECT_NO_THROW(runTask(std::move(update)));
    const auto programmes = database.read([](platform::sql::Database& connection) {
        return connection.fetchInt("SELECT COUNT(*) FROM DbProgramme").value_or(-1);
    });
    EXPECT_EQ(programmes, 0);
    const auto record = database.read([](platform::sql::Database& connection) {
        return TVKDB::BackgroundTaskDao::byType(TVKDB::BackgroundTaskType::programmeUpdate, connection);
    });
    ASSERT_TRUE(record);
    EXPECT_EQ(record->backgroundTaskState, TVKDB::BackgroundTaskState::idle);
    EXPECT_EQ(record->lastModifiedDate, lastRun);
}

// A support request from the settings screen: the app goes while the request still reads the
// playlists for its device information. It ends with the store's own error and never reaches the
// freed helper or database, nor the tracker.
TEST(AppTeardown, ASupportRequestGatheringDeviceInformationEndsWithTheApp) {
    testsupport::application();
    LoopbackServer server;
    testsupport::TestPlatform platform(
        std::map<std::string, std::string, std::less<>>{{"TALOVEN_SERVICE_ENV", "local"},
                                                        {"TALOVEN_BASE_URL", server.baseUrl()},
                                                        {"TALOVEN_JIRA_URL", server.baseUrl() + "/desk"},
                                                        {"TALOVEN_JIRA_CREDENTIAL", "amlyYTp0ZXN0"}});
    auto app = std::make_unique<TalovenApp>(platform.make());

    auto request = app->settingsStore()->openIssue(TVKAPI::OpenIssueRequest{
        "a", "Guide", "Describe your request", TVKAPI::JiraRequestType::reportBug, {}});
    app.reset();

    EXPECT_THROW(runTask(std::move(request)), std::runtime_error);
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace
