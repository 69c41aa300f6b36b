/*
 * Runs TalovenApp end to end over TestPlatform doubles, a real database file and a loopback
 * backend, to check how the programme updater behaves. The fixture builds the app from platform
 * parts, registers a no-op handler for the refresh task, and adds a PlaylistStore on the app's
 * database and backend. Tests cover adding a playlist and receiving its guide, the daily gate on
 * launch updates, a failing launch update being reported, and the scene starting updates at launch
 * and for the background task. Results are read from the loopback requests, the stored programmes,
 * notifications, the system log and the crash reporter.
 */
#include "app/Models/Playlist.hpp"
#include "app/ProgrammeUpdater.hpp"
#include "app/Stores/PlaylistStore.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "app/TalovenApp.hpp"
#include "backend/ISO8601DateCoding.hpp"
#include "backend/RemoteShareService.hpp"
#include "database/BackgroundTaskDao.hpp"
#include "database/PlaylistDao.hpp"
#include "parser/URLSessionPlaylistRetriever.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/sql/Record.hpp"
#include "platform/tests/support/ProcessUntil.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QDir>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using platform::http::testing::LoopbackServer;
using platform::http::testing::ScriptedAnswer;
using testsupport::runTask;
using State = TVKDB::PlaylistProcesingState;

// Three entries: two live channels with tvg-id and one film without. Only news1 and news2 appear
// in the guide request.
constexpr const char* playlistText = "#EXTM3U\n"
                                     "#EXTINF:-1 tvg-id=\"news1\" group-title=\"News\",News One\n"
                                     "http://streams.test/live/1.ts\n"
                                     "#EXTINF:-1 tvg-id=\"news2\" group-title=\"News\",News Two\n"
                                     "http://streams.test/live/2.ts\n"
                                     "#EXTINF:-1 group-title=\"Cinema\",Copper Meridian\n"
                                     "http://streams.test/movie/copper-meridian.mp4\n";

using testsupport::processUntil;

// Formats the date with the backend's ISO 8601 coding at whole-second precision.
std::string iso(const QDateTime& date) {
    return TVKAPI::ISO8601DateCoding::format(TVKAPI::Date(std::chrono::seconds(date.toSecsSinceEpoch())));
}

// The app over test doubles and a real database file, with the backend on a loopback server and the
// app's own programme updater in place (no stand-in for the update).
class ProgrammeUpdaterEndToEnd : public ::testing::Test {
protected:
    // server is declared before platform, so its base URL already exists when platform is
    // initialised.
    ProgrammeUpdaterEndToEnd()
        : platform({{"TALOVEN_SERVICE_ENV", "local"},
                    {"TALOVEN_BASE_URL", server.baseUrl()},
                    {"TALOVEN_API_CREDENTIAL", "YXBpOnRlc3Q="}}) {
        // Makes sure the test application exists before the app is built.
        testsupport::application();
        auto parts = platform.make();
        parts.programmeUpdate = nullptr;
        app = std::make_unique<TalovenApp>(std::move(parts));
        // What the scene does when it shows.
        platform.taskScheduler->registerTask(QString::fromLatin1(ProgrammeUpdater::refreshIdentifier),
                                             []() -> QCoro::Task<> { co_return; });
        // A real retriever and M3U parser feed the store, with temp and documents folders under
        // the platform root.
        playlists = std::make_unique<PlaylistStore>(
            *app->database(), std::make_shared<TVKParser::URLSessionPlaylistRetriever>(),
            TVKParser::M3UParserResolver{},
            std::make_shared<TVKAPI::RemoteShareService>(app->defaultServices().serviceMapping(),
                                                         app->defaultServices().credentials()),
            app->backend(),
            PlaylistStoreFolders{QDir(platform.root()).filePath(QStringLiteral("tmp")),
                                 QDir(platform.root()).filePath(QStringLiteral("documents"))});
    }

    // Flushes the app log first, so pending lines reach the system log before the ProgrammeUpdater
    // records are filtered.
    std::vector<std::string> updaterLines() {
        app->log().flush();
        std::vector<std::string> lines;
        for (const auto& record : platform.systemLog->records()) {
            if (record.source.file == "ProgrammeUpdater") {
                lines.push_back(record.text);
            }
        }
        return lines;
    }

    // Counts DbBackgroundTask rows, or returns -1 when the query yields no value.
    std::int64_t taskRecords() {
        return runTask(app->database()->read([](platform::sql::Database& connection) {
            return connection.fetchInt("SELECT COUNT(*) FROM DbBackgroundTask").value_or(-1);
        }));
    }

    LoopbackServer server;
    testsupport::TestPlatform platform;
    std::unique_ptr<TalovenApp> app;
    std::unique_ptr<PlaylistStore> playlists;
};

// The playlist download uses the first queued answer and the guide request the second. The guide
// has one news1 programme on air (from 600 s before now to 3000 s after) and one following it
// (3000 to 6600 s).
TEST_F(ProgrammeUpdaterEndToEnd, APlaylistAddedFromThePlaylistsScreenGetsItsGuide) {
    // now is cut to whole seconds, so it compares exactly with dates that pass through the ISO
    // coding.
    const auto now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), QTimeZone::utc());
    server.enqueue(ScriptedAnswer::bytes(200, playlistText, "audio/x-mpegurl"));
    server.enqueue(ScriptedAnswer::json(200, nlohmann::json::array({{{"indexableName", "news1"},
                                                                     {"startDate", iso(now.addSecs(-600))},
                                                                     {"endDate", iso(now.addSecs(3000))},
                                                                     {"title", "Evening News"},
                                                                     {"summary", "The day's headlines"}},
                                                                    {{"indexableName", "news1"},
                                                                     {"startDate", iso(now.addSecs(3000))},
                                                                     {"endDate", iso(now.addSecs(6600))},
                                                                     {"title", "Weather"}}})
                                                 .dump()));

    Playlist playlist;
    playlist.id = QUuid::createUuid();
    playlist.name = QStringLiteral("Home");
    playlist.m3uUrl = QString::fromStdString(server.url("/home.m3u"));
    playlist.state = State::retrieving;
    // The playlists screen's state callback: reload the list, and at state none run the stored
    // updater with notifications, dropping its error.
    std::vector<State> states;
    auto* updater = app->storedProgrammeUpdater();
    runTask(playlists->retrievePlaylist(playlist, [&](State state) -> QCoro::Task<> {
        states.push_back(state);
        co_await playlists->getPlaylists();
        if (state == State::none) {
            try {
                co_await updater->run(true, false);
            } catch (...) {
                ADD_FAILURE() << "the update failed";
            }
        }
    }));

    // Exactly two requests: the playlist download, then the guide.
    ASSERT_EQ(states.back(), State::none);
    ASSERT_EQ(server.requestCount(), 2u);
    const auto guideRequest = server.requests()[1];
    EXPECT_EQ(guideRequest.path, "/api/programme/channels");
    EXPECT_EQ(guideRequest.header("Authorization"), "Basic YXBpOnRlc3Q=");
    auto channels = nlohmann::json::parse(guideRequest.body).at("channels").get<std::vector<std::string>>();
    // Sorted, because the order of channels in the request is not fixed.
    std::sort(channels.begin(), channels.end());
    EXPECT_EQ(channels, (std::vector<std::string>{"news1", "news2"}));

    ProgrammesStore programmes(*app->database());
    // The upper-case name still finds news1, so this look-up ignores case.
    const auto current = runTask(programmes.getCurrentProgramme(QStringLiteral("NEWS1")));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->title, "Evening News");
    EXPECT_EQ(current->summary, QStringLiteral("The day's headlines"));
    EXPECT_EQ(current->startDate, now.addSecs(-600));
    const auto next = runTask(programmes.getNextProgramme(QStringLiteral("news1")));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->title, "Weather");

    // The updater was run with notifications on, so it posts a start notice and then an end
    // notice. It also leaves a refresh request pending.
    const auto& notifications = platform.notifications->added();
    ASSERT_EQ(notifications.size(), 2u);
    EXPECT_EQ(notifications[0].content.body, ProgrammeUpdater::startBody);
    EXPECT_EQ(notifications[1].content.body, ProgrammeUpdater::endBody);
    EXPECT_TRUE(
        platform.taskScheduler->pendingRequest(QString::fromLatin1(ProgrammeUpdater::refreshIdentifier)));

    // The launch update of the same day stops at the daily gate, and reports nothing.
    runTask(app->programmeUpdater());
    // No further request is made: the launch update on the same day stops at the gate.
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(updaterLines().back().rfind("skipping programme updater: too early (last_run=", 0), 0u);
    EXPECT_TRUE(platform.crashReporter->captured().empty());
}

// A stored playlist with no earlier update record still counts as too early. Nothing is stored,
// sent, notified or reported.
TEST_F(ProgrammeUpdaterEndToEnd, TheFirstLaunchUpdateStoresNoRecordAndSendsNothing) {
    runTask(app->database()->write([](platform::sql::Database& connection) {
        TVKDB::PlaylistDao playlist;
        playlist.id = TVKDB::Uuid::random();
        playlist.name = "Home";
        platform::sql::save(connection, playlist);
    }));

    runTask(app->programmeUpdater());

    EXPECT_EQ(taskRecords(), 0);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(updaterLines().back().rfind("skipping programme updater: too early (last_run=", 0), 0u);
    EXPECT_TRUE(platform.notifications->added().empty());
    EXPECT_TRUE(platform.crashReporter->captured().empty());
}

// Dropping the task table makes the launch update fail. The exception is caught, reported once to
// the crash reporter, and logged with the function name and a message that names the table.
TEST_F(ProgrammeUpdaterEndToEnd, AFailedLaunchUpdateIsReportedAndSwallowed) {
    runTask(app->database()->write([](platform::sql::Database& connection) {
        TVKDB::PlaylistDao playlist;
        playlist.id = TVKDB::Uuid::random();
        playlist.name = "Home";
        platform::sql::save(connection, playlist);
        connection.execute("DROP TABLE DbBackgroundTask");
    }));

    EXPECT_NO_THROW(runTask(app->programmeUpdater()));

    ASSERT_EQ(platform.crashReporter->captured().size(), 1u);
    app->log().flush();
    const auto records = platform.systemLog->records();
    const auto reported = std::find_if(records.begin(), records.end(), [](const auto& record) {
        return record.text.rfind("updating programme on background task: ", 0) == 0;
    });
    ASSERT_NE(reported, records.end());
    EXPECT_EQ(reported->source.function, "programmeUpdater()");
    EXPECT_NE(reported->text.find("DbBackgroundTask"), std::string::npos);
}

// After the scene shows, the environment hands screens the app's stored updater. With no
// playlists, each run logs one skip line: one at launch and one more for the due background task.
TEST_F(ProgrammeUpdaterEndToEnd, TheSceneRunsTheUpdateAtLaunchAndForTheBackgroundTask) {
    const auto skipped = [this] {
        const auto lines = updaterLines();
        return std::count(lines.begin(), lines.end(),
                          "skipping programme updater due to no playlists available");
    };
    ASSERT_TRUE(app->showScene());
    ASSERT_NE(app->environment(), nullptr);
    // The screens reach the app's own updater; the launch task made one of its own.
    EXPECT_EQ(app->environment()->programmeUpdater(), app->storedProgrammeUpdater());
    EXPECT_TRUE(processUntil([&] { return skipped() == 1; }));

    // The earliest date lies one second in the past, so runDueTasks runs it at once.
    platform.taskScheduler->submit(
        platform::tasks::AppRefreshTaskRequest{QString::fromLatin1(ProgrammeUpdater::refreshIdentifier),
                                               QDateTime::currentDateTimeUtc().addSecs(-1)});
    platform.taskScheduler->runDueTasks();
    EXPECT_TRUE(processUntil([&] { return skipped() == 2; }));
    EXPECT_TRUE(platform.crashReporter->captured().empty());
}

} // namespace
