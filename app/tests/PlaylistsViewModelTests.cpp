#include "app/Models/RecordConversion.hpp"
#include "app/ProgrammeUpdater.hpp"
#include "app/TalovenApp.hpp"
#include "app/Views/Playlists/AddPlaylistByURLViewModel.hpp"
#include "app/Views/Playlists/PlaylistsViewModel.hpp"
#include "database/PlaylistDao.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/sql/Record.hpp"
#include "platform/tests/support/ProcessUntil.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using platform::http::testing::LoopbackServer;
using platform::http::testing::ScriptedAnswer;
using testsupport::runTask;
using State = TVKDB::PlaylistProcesingState;

constexpr const char* threeChannels = "#EXTM3U\n"
                                      "#EXTINF:-1 tvg-id=\"news1\" group-title=\"News\",News One\n"
                                      "http://streams.test/live/1.ts\n"
                                      "#EXTINF:-1 tvg-id=\"news2\" group-title=\"News\",News Two\n"
                                      "http://streams.test/live/2.ts\n"
                                      "#EXTINF:-1 group-title=\"Cinema\",Copper Meridian\n"
                                      "http://streams.test/movie/copper-meridian.mp4\n";

// The screen over the app's real stores: a database file in a temporary folder, the downloader and
// the backend on a loopback server, the scripted authenticator and the app's own programme updater.
class PlaylistsViewModelTest : public ::testing::Test {
protected:
    PlaylistsViewModelTest()
        : platform({{"TALOVEN_SERVICE_ENV", "local"},
                    {"TALOVEN_BASE_URL", server.baseUrl()},
                    {"TALOVEN_API_CREDENTIAL", "YXBpOnRlc3Q="}}) {
        testsupport::application();
        auto parts = platform.make();
        parts.programmeUpdate = nullptr;
        app = std::make_unique<TalovenApp>(std::move(parts));
        platform.taskScheduler->registerTask(QString::fromLatin1(ProgrammeUpdater::refreshIdentifier),
                                             []() -> QCoro::Task<> { co_return; });
        screen.setPlaylistStore(app->playlistStore());
        screen.setAuthStore(app->authStore());
        screen.setProgrammeUpdater(app->storedProgrammeUpdater());
        screen.setReporter(&app->screenReporter());
        QObject::connect(screen.playlists(), &QAbstractItemModel::dataChanged, [this] { noteStatus(); });
        QObject::connect(screen.playlists(), &QAbstractItemModel::modelReset, [this] { noteStatus(); });
    }

    static Playlist newPlaylist(const QString& name, const QString& address) {
        Playlist playlist;
        playlist.id = QUuid::createUuid();
        playlist.name = name;
        playlist.m3uUrl = address;
        playlist.state = State::retrieving;
        return playlist;
    }

    QString address(const std::string& path) const { return QString::fromStdString(server.url(path)); }

    // Serves the playlist file, then an empty guide for the update that follows.
    Playlist addServed(const QString& name) {
        server.enqueue(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl"));
        server.enqueue(ScriptedAnswer::json(200, "[]"));
        auto playlist = newPlaylist(name, address("/" + name.toStdString() + ".m3u"));
        runTask(screen.addPlaylist(playlist));
        auto shown = screen.playlists()->playlist(playlist.id);
        EXPECT_TRUE(shown && shown->state == State::none);
        return shown.value_or(playlist);
    }

    // The status lines the first row showed, each change once.
    void noteStatus() {
        if (screen.playlists()->count() == 0) {
            return;
        }
        const auto line =
            screen.playlists()->index(0).data(PlaylistListModel::StatusLineRole).toString().toStdString();
        if (statuses.empty() || statuses.back() != line) {
            statuses.push_back(line);
        }
    }

    struct Line {
        std::string function;
        std::string text;
    };

    std::vector<Line> screenLines() {
        app->log().flush();
        std::vector<Line> lines;
        for (const auto& record : platform.systemLog->records()) {
            if (record.source.file == PlaylistsViewModel::sourceFile) {
                lines.push_back({record.source.function, record.text});
            }
        }
        return lines;
    }

    std::vector<Playlist> stored() { return runTask(app->playlistStore()->getPlaylists()); }

    int guideRequests() const {
        int count = 0;
        for (const auto& request : server.requests()) {
            if (request.path.find(".m3u") == std::string::npos) {
                ++count;
            }
        }
        return count;
    }

    int updateNotifications() const {
        int count = 0;
        for (const auto& request : platform.notifications->added()) {
            count += request.content.body == QString::fromLatin1(ProgrammeUpdater::startBody) ? 1 : 0;
        }
        return count;
    }

    void lockInStore(const Playlist& playlist) {
        runTask(app->playlistStore()->lockUnlock(playlist, {}));
        platform.authenticator->setDefaultEvaluation({true, std::nullopt});
    }

    void refuseNextPrompt() { platform.authenticator->queueEvaluation({false, std::nullopt}); }

    LoopbackServer server;
    testsupport::TestPlatform platform;
    std::unique_ptr<TalovenApp> app;
    PlaylistsViewModel screen;
    std::vector<std::string> statuses;
};

TEST_F(PlaylistsViewModelTest, FirstAppearanceWithoutPlaylistsShowsTheIndicatorThenNothingAndQueriesAgain) {
    std::vector<bool> loading;
    QObject::connect(&screen, &PlaylistsViewModel::isLoadingChanged,
                     [&] { loading.push_back(screen.isLoading()); });
    runTask(screen.load());
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    EXPECT_EQ(screen.playlists()->count(), 0);
    runTask(screen.load());
    EXPECT_EQ(loading, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(screenLines().empty());
}

TEST_F(PlaylistsViewModelTest, AppearanceWithPlaylistsNeitherQueriesNorShowsTheIndicator) {
    addServed(QStringLiteral("Home"));
    // Stored behind the screen's back: only a query would bring it.
    server.enqueue(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl"));
    runTask(
        app->playlistStore()->retrievePlaylist(newPlaylist(QStringLiteral("Other"), address("/other.m3u")),
                                               [](State) -> QCoro::Task<> { co_return; }));
    int loadingChanges = 0;
    QObject::connect(&screen, &PlaylistsViewModel::isLoadingChanged, [&] { ++loadingChanges; });
    runTask(screen.load());
    EXPECT_EQ(loadingChanges, 0);
    EXPECT_EQ(screen.playlists()->count(), 1);
}

TEST_F(PlaylistsViewModelTest, AddingByAddressShowsEachStateThenTheChannelCountAndRunsTheGuideOnce) {
    const auto playlist = addServed(QStringLiteral("Home"));
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"Downloading", "Parsing", "Processing", "Saving", "3 channels"}));
    EXPECT_EQ(playlist.numberOfChannels, 3);
    EXPECT_EQ(guideRequests(), 1);
    EXPECT_EQ(updateNotifications(), 1) << "the update runs with notifications";
    EXPECT_TRUE(screenLines().empty());
    EXPECT_TRUE(screen.failureMessage().isEmpty());
    EXPECT_FALSE(screen.selectedPlaylist().has_value()) << "the callback never selects";
}

TEST_F(PlaylistsViewModelTest, AFailingGuideUpdateLeavesNoTraceOnTheScreen) {
    server.enqueue(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl"));
    server.setFallback(ScriptedAnswer::json(500, R"({"error":"down"})"));
    const auto playlist = newPlaylist(QStringLiteral("Home"), address("/home.m3u"));
    runTask(screen.addPlaylist(playlist));
    EXPECT_EQ(statuses.back(), "3 channels");
    EXPECT_GE(guideRequests(), 1);
    EXPECT_TRUE(screenLines().empty());
    EXPECT_TRUE(screen.failureMessage().isEmpty());
}

struct AddFailureCase {
    const char* label;
    // The address relative to the server, or a whole text when it holds no "/".
    std::string address;
    std::optional<ScriptedAnswer> answer;
    // The row's status line afterwards; none when nothing was stored.
    std::optional<std::string> row;
    const char* reason;
};

class PlaylistsViewModelAddFailure : public PlaylistsViewModelTest,
                                     public ::testing::WithParamInterface<AddFailureCase> {};

TEST_P(PlaylistsViewModelAddFailure, IsReportedLoggedAndToldOnTheScreen) {
    const auto& c = GetParam();
    if (c.answer) {
        server.enqueue(*c.answer);
    }
    const auto text = c.address.starts_with('/') ? address(c.address) : QString::fromStdString(c.address);
    const auto playlist = newPlaylist(QStringLiteral("Broken"), text);
    runTask(screen.addPlaylist(playlist));

    const auto lines = screenLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].function, "addPlaylist(_:)");
    EXPECT_TRUE(lines[0].text.starts_with("adding playlist: ")) << lines[0].text;
    EXPECT_EQ(platform.crashReporter->captured().size(), 1u);
    EXPECT_TRUE(screen.failureMessage().startsWith(QStringLiteral("Could not add \u201CBroken\u201D.")))
        << screen.failureMessage().toStdString();
    EXPECT_TRUE(screen.failureMessage().contains(QString::fromLatin1(c.reason)))
        << screen.failureMessage().toStdString();
    if (c.row) {
        ASSERT_EQ(screen.playlists()->count(), 1);
        EXPECT_EQ(statuses.back(), *c.row);
        EXPECT_FALSE(screen.playlists()->index(0).data(PlaylistListModel::IsSelectableRole).toBool());
    } else {
        EXPECT_TRUE(stored().empty());
        EXPECT_EQ(screen.playlists()->count(), 0);
    }
    EXPECT_EQ(guideRequests(), 0) << "no guide update after a failure";
    screen.dismissFailure();
    EXPECT_TRUE(screen.failureMessage().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaylistsViewModelAddFailure,
    ::testing::Values(AddFailureCase{"empty address", "", std::nullopt, std::nullopt, "address is not valid"},
                      AddFailureCase{"not an address", "no address at all", std::nullopt, std::nullopt,
                                     "address is not valid"},
                      AddFailureCase{"not found", "/missing.m3u", ScriptedAnswer::bytes(404, "gone"), "Error",
                                     "could not be downloaded"},
                      AddFailureCase{"not a playlist", "/page.m3u",
                                     ScriptedAnswer::bytes(200, "<html>hello</html>", "text/html"), "Error",
                                     "not a playlist"}),
    [](const auto& info) {
        std::string name = info.param.label;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(PlaylistsViewModelTest, AFailedReloadIsLoggedAsAddingUnderItsOwnName) {
    auto playlist = addServed(QStringLiteral("Home"));
    server.enqueue(ScriptedAnswer::bytes(404, "gone"));
    runTask(screen.reload(playlist));
    const auto lines = screenLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].function, "reloadPlaylist(_:)");
    EXPECT_TRUE(lines[0].text.starts_with("adding playlist: "));
    EXPECT_EQ(statuses.back(), "Error");
    EXPECT_TRUE(screen.failureMessage().startsWith(QStringLiteral("Could not reload")));
}

TEST_F(PlaylistsViewModelTest, AFailedImportIsLoggedWithThePlaylistsId) {
    server.setFallback(ScriptedAnswer::json(404, R"({"error":"no such share"})"));
    auto playlist = newPlaylist(QStringLiteral("Shared"), QStringLiteral("http://shared-playlist.invalid/X"));
    playlist.ticketId = QStringLiteral("code");
    playlist.password = QStringLiteral("secret");
    runTask(screen.importPlaylistFromCode(playlist));
    const auto lines = screenLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].function, "importPlaylistFromCode(_:)");
    const auto expected =
        "importing playlist \"" + playlist.id.toString(QUuid::WithoutBraces).toUpper().toStdString() + "\": ";
    EXPECT_TRUE(lines[0].text.starts_with(expected)) << lines[0].text;
    EXPECT_EQ(lines[0].text.find("secret"), std::string::npos);
    EXPECT_EQ(statuses.back(), "Error");
    EXPECT_TRUE(screen.failureMessage().startsWith(QStringLiteral("Could not import")));
}

TEST_F(PlaylistsViewModelTest, EditingHandsBackTheSamePlaylistWhichIsDownloadedAgain) {
    const auto playlist = addServed(QStringLiteral("Home"));
    runTask(screen.edit(playlist));
    ASSERT_TRUE(screen.editingPlaylist().has_value());

    AddPlaylistByURLViewModel form;
    form.setPlaylistValue(screen.editingPlaylistValue());
    form.setName(QStringLiteral("Home renamed"));
    ASSERT_TRUE(form.validate());
    statuses.clear();
    server.enqueue(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl"));
    runTask(screen.addPlaylist(form.makePlaylist()));

    const auto all = stored();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, playlist.id);
    EXPECT_EQ(all[0].name, QStringLiteral("Home renamed"));
    EXPECT_EQ(statuses.front(), "Downloading");
    EXPECT_EQ(statuses.back(), "3 channels");
}

struct SelectionCase {
    State state;
    bool selectable;
};

class PlaylistsViewModelSelection : public PlaylistsViewModelTest,
                                    public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(PlaylistsViewModelSelection, OnlyAPlaylistInStateNoneCanBeChosen) {
    auto playlist = addServed(QStringLiteral("Home"));
    playlist.state = GetParam().state;
    EXPECT_EQ(screen.select(playlist), GetParam().selectable);
    EXPECT_EQ(screen.selectedPlaylist().has_value(), GetParam().selectable);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaylistsViewModelSelection,
                         ::testing::Values(SelectionCase{State::none, true},
                                           SelectionCase{State::error, false},
                                           SelectionCase{State::downloading, false},
                                           SelectionCase{State::saving, false}),
                         [](const auto& info) { return std::string(TVKDB::caseName(info.param.state)); });

struct DeleteCase {
    const char* label;
    bool locked;
    bool refuse;
    int prompts;
    bool deleted;
};

class PlaylistsViewModelDelete : public PlaylistsViewModelTest,
                                 public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(PlaylistsViewModelDelete, AsksForAuthenticationOnlyForALockedPlaylist) {
    const auto& c = GetParam();
    auto playlist = addServed(QStringLiteral("Home"));
    if (c.locked) {
        lockInStore(playlist);
        playlist.isLocked = true;
    }
    if (c.refuse) {
        refuseNextPrompt();
    }
    const auto promptsBefore = platform.authenticator->prompts();
    screen.requestDelete(playlist);
    EXPECT_TRUE(screen.isDeletingPlaylist());
    runTask(screen.confirmDelete());

    EXPECT_EQ(platform.authenticator->prompts() - promptsBefore, c.prompts);
    EXPECT_EQ(stored().empty(), c.deleted);
    EXPECT_EQ(screen.playlists()->count(), c.deleted ? 0 : 1);
    EXPECT_TRUE(screenLines().empty()) << "a refusal is no error";
    EXPECT_EQ(screen.deletingPlaylist(), playlist) << "kept until the next Delete";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaylistsViewModelDelete,
                         ::testing::Values(DeleteCase{"unlocked", false, false, 0, true},
                                           DeleteCase{"locked_refused", true, true, 1, false},
                                           DeleteCase{"locked_granted", true, false, 1, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlaylistsViewModelTest, DeletingTheSelectedPlaylistClearsTheSelectionAndAnotherKeepsIt) {
    const auto home = addServed(QStringLiteral("Home"));
    const auto other = addServed(QStringLiteral("Other"));
    ASSERT_TRUE(screen.select(home));
    runTask(screen.deletePlaylist(other));
    ASSERT_TRUE(screen.selectedPlaylist().has_value());
    EXPECT_EQ(screen.selectedPlaylist()->id, home.id);
    runTask(screen.deletePlaylist(home));
    EXPECT_FALSE(screen.selectedPlaylist().has_value());
    EXPECT_EQ(screen.playlists()->count(), 0);
}

TEST_F(PlaylistsViewModelTest, ConfirmingWithoutAPlaylistDoesNothing) {
    addServed(QStringLiteral("Home"));
    runTask(screen.confirmDelete());
    EXPECT_EQ(stored().size(), 1u);
}

enum class RowAction { edit, reload, share };

struct GateCase {
    const char* label;
    RowAction action;
    bool locked;
    bool refuse;
    int prompts;
    bool performed;
};

class PlaylistsViewModelGate : public PlaylistsViewModelTest,
                               public ::testing::WithParamInterface<GateCase> {};

TEST_P(PlaylistsViewModelGate, ALockedPlaylistAsksFirst) {
    const auto& c = GetParam();
    auto playlist = addServed(QStringLiteral("Home"));
    if (c.locked) {
        lockInStore(playlist);
        playlist.isLocked = true;
    }
    if (c.refuse) {
        refuseNextPrompt();
    }
    const auto promptsBefore = platform.authenticator->prompts();
    const auto requestsBefore = server.requestCount();
    switch (c.action) {
    case RowAction::edit:
        runTask(screen.edit(playlist));
        EXPECT_EQ(screen.editingPlaylist().has_value(), c.performed);
        break;
    case RowAction::reload:
        server.enqueue(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl"));
        runTask(screen.reload(playlist));
        EXPECT_EQ(server.requestCount() > requestsBefore, c.performed);
        break;
    case RowAction::share:
        runTask(screen.share(playlist));
        EXPECT_EQ(screen.sharingPlaylist().has_value(), c.performed);
        EXPECT_EQ(screen.showingSharePlaylistPasswordDialog(), c.performed);
        break;
    }
    EXPECT_EQ(platform.authenticator->prompts() - promptsBefore, c.prompts);
    EXPECT_TRUE(screenLines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaylistsViewModelGate,
    ::testing::Values(GateCase{"edit_unlocked", RowAction::edit, false, false, 0, true},
                      GateCase{"edit_locked_refused", RowAction::edit, true, true, 1, false},
                      GateCase{"edit_locked_granted", RowAction::edit, true, false, 1, true},
                      GateCase{"reload_unlocked", RowAction::reload, false, false, 0, true},
                      GateCase{"reload_locked_refused", RowAction::reload, true, true, 1, false},
                      GateCase{"reload_locked_granted", RowAction::reload, true, false, 1, true},
                      GateCase{"share_unlocked", RowAction::share, false, false, 0, true},
                      GateCase{"share_locked_refused", RowAction::share, true, true, 1, false},
                      GateCase{"share_locked_granted", RowAction::share, true, false, 1, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlaylistsViewModelTest, LockAndUnlockAlwaysAskAndARefusalChangesNothing) {
    const auto playlist = addServed(QStringLiteral("Home"));
    refuseNextPrompt();
    runTask(screen.lockUnlock(playlist));
    EXPECT_EQ(platform.authenticator->prompts(), 1);
    EXPECT_FALSE(stored()[0].isLocked);
    EXPECT_FALSE(screen.playlists()->playlists()[0].isLocked);

    runTask(screen.lockUnlock(playlist));
    EXPECT_EQ(platform.authenticator->prompts(), 2);
    EXPECT_TRUE(stored()[0].isLocked);
    auto shown = screen.playlists()->playlists()[0];
    EXPECT_TRUE(shown.isLocked);

    // Within the grace period the unlock asks the store but shows no prompt.
    runTask(screen.lockUnlock(shown));
    EXPECT_EQ(platform.authenticator->prompts(), 2);
    EXPECT_FALSE(stored()[0].isLocked);
    EXPECT_FALSE(screen.playlists()->playlists()[0].isLocked);
    EXPECT_TRUE(screenLines().empty());
}

// While the lock change waits for the database, processing reports a newer state of another
// playlist: the lock change must not bring the older state back.
TEST_F(PlaylistsViewModelTest, ALockChangeKeepsTheStatesReportedMeanwhile) {
    const auto home = addServed(QStringLiteral("Home"));
    const auto other = addServed(QStringLiteral("Other"));
    // The list as the screen shows it while Other is being processed.
    runTask(app->database()->write([id = RecordConversion::uuid(other.id)](platform::sql::Database& c) {
        c.execute("UPDATE DbPlaylist SET PlaylistProcessingState = 6 WHERE Id = ?", {id});
    }));
    runTask(screen.onPlaylistStateChange(State::saving));
    ASSERT_EQ(screen.playlists()->playlist(other.id)->state, State::saving);
    runTask(app->database()->write([id = RecordConversion::uuid(other.id)](platform::sql::Database& c) {
        c.execute("UPDATE DbPlaylist SET PlaylistProcessingState = 0 WHERE Id = ?", {id});
    }));

    // Hold the database's writer so the lock change waits.
    std::promise<void> release;
    auto held = release.get_future().share();
    std::promise<void> holding;
    auto blocker = app->database()->write([held, &holding](platform::sql::Database&) {
        holding.set_value();
        held.wait();
    });
    holding.get_future().wait();
    auto lock = screen.lockUnlock(home);
    // Processing of Other moves on meanwhile and its callback shows the new list. (Not at state
    // none: the guide update would wait for the held writer.)
    runTask(screen.onPlaylistStateChange(State::saving));
    ASSERT_EQ(screen.playlists()->playlist(other.id)->state, State::none);
    release.set_value();
    runTask(std::move(blocker));
    runTask(std::move(lock));

    EXPECT_TRUE(screen.playlists()->playlist(home.id)->isLocked);
    EXPECT_EQ(screen.playlists()->playlist(other.id)->state, State::none);
    EXPECT_TRUE(stored()[0].isLocked || stored()[1].isLocked);
}

TEST_F(PlaylistsViewModelTest, AClosedScreenIsNotWrittenToAndTheGuideStillUpdates) {
    auto owned = std::make_unique<PlaylistsViewModel>();
    owned->setPlaylistStore(app->playlistStore());
    owned->setAuthStore(app->authStore());
    owned->setProgrammeUpdater(app->storedProgrammeUpdater());
    owned->setReporter(&app->screenReporter());
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl")));
    server.enqueue(ScriptedAnswer::json(200, "[]"));
    auto task = owned->addPlaylist(newPlaylist(QStringLiteral("Home"), address("/home.m3u")));
    // The download starts after the first save, which needs the event loop.
    testsupport::processUntil([&] { return server.requestCount() != 0; }, std::chrono::seconds(10));
    ASSERT_EQ(server.requestCount(), 1u);
    owned.reset();
    server.release();
    runTask(std::move(task));
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].state, State::none);
    EXPECT_EQ(guideRequests(), 1);
}

TEST_F(PlaylistsViewModelTest, OkSharesThePlaylistUnderTheTypedPasswordEvenAnEmptyOne) {
    auto playlist = addServed(QStringLiteral("Home"));
    runTask(screen.share(playlist));
    EXPECT_TRUE(screen.showingSharePlaylistPasswordDialog());
    server.enqueue(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl"));
    server.enqueue(ScriptedAnswer::json(200, R"({"ticketId":"T-1"})"));
    const auto before = server.requestCount();
    screen.confirmShare();
    EXPECT_FALSE(screen.showingSharePlaylistPasswordDialog());
    testsupport::processUntil([&] { return screen.showingShareTicketIdDialog(); });
    ASSERT_TRUE(screen.showingShareTicketIdDialog());
    const auto upload = server.requests()[before + 1];
    ASSERT_EQ(upload.parts.size(), 2u);
    EXPECT_EQ(upload.parts[0].content, "");
    EXPECT_EQ(screen.sharingTicketId(), QStringLiteral("T-1"));
    EXPECT_EQ(screen.shareResultMessage().toStdString(),
              "Your playlist Home has been shared.\nUse the code T-1 and your password to retrieve it");

    screen.closeShareResult();
    EXPECT_FALSE(screen.showingShareTicketIdDialog());
    EXPECT_EQ(screen.sharingTicketId(), QString());
    EXPECT_FALSE(screen.sharingPlaylist());
}

TEST_F(PlaylistsViewModelTest, CancelKeepsThePasswordForTheNextShare) {
    auto playlist = addServed(QStringLiteral("Home"));
    runTask(screen.share(playlist));
    screen.setSharingPassword(QStringLiteral("typed"));
    screen.cancelShare();
    EXPECT_FALSE(screen.showingSharePlaylistPasswordDialog());
    EXPECT_TRUE(screen.sharingPlaylist());
    runTask(screen.share(playlist));
    EXPECT_EQ(screen.sharingPassword(), QStringLiteral("typed"));
}

TEST_F(PlaylistsViewModelTest, EachShareResultTellsOfItsOwnPlaylistAndCode) {
    auto home = addServed(QStringLiteral("Home"));
    auto sport = addServed(QStringLiteral("Sport"));
    for (const auto* path : {"/Home.m3u", "/Sport.m3u"}) {
        server.route(path, [](const httplib::Request&, httplib::Response& response) {
            response.set_content(threeChannels, "audio/x-mpegurl");
        });
    }
    auto codes = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"T-HOME", "T-SPORT"});
    server.route("/api/m3u/share/file", [codes](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"ticketId":")" + codes->front() + "\"}", "application/json");
        codes->erase(codes->begin());
    });
    runTask(screen.sharePlaylist(home, QStringLiteral("HOME")));
    // Another share starts while the first result shows, then ends after it was closed.
    runTask(screen.share(sport));
    runTask(screen.sharePlaylist(sport, QStringLiteral("SPORT")));
    EXPECT_EQ(
        screen.shareResultMessage().toStdString(),
        std::string(
            "Your playlist Home has been shared.\nUse the code T-HOME and your password to retrieve it"));
    screen.closeShareResult();
    ASSERT_TRUE(screen.showingShareTicketIdDialog());
    EXPECT_EQ(
        screen.shareResultMessage().toStdString(),
        std::string(
            "Your playlist Sport has been shared.\nUse the code T-SPORT and your password to retrieve it"));
    screen.closeShareResult();
    EXPECT_FALSE(screen.showingShareTicketIdDialog());
}

TEST_F(PlaylistsViewModelTest, AFailedShareShowsNothingAndIsLoggedWithThePlaylistsId) {
    auto playlist = addServed(QStringLiteral("Home"));
    server.enqueue(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl"));
    server.enqueue(ScriptedAnswer::json(500, "{}"));
    runTask(screen.sharePlaylist(playlist, QStringLiteral("pw")));
    EXPECT_FALSE(screen.showingShareTicketIdDialog());
    EXPECT_EQ(screen.sharingTicketId(), QString());
    const auto lines = screenLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].function, "sharePlaylist(_:password:)");
    EXPECT_TRUE(lines[0].text.starts_with(
        "sharing playlist \"" + playlist.id.toString(QUuid::WithoutBraces).toUpper().toStdString() + "\": "))
        << lines[0].text;
}

} // namespace
