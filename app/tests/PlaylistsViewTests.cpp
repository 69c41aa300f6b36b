/*
 * Runs the app's real window with the playlists screen in front and drives it through QML. A
 * loopback HTTP server is scripted to answer the playlist downloads, the guide, the share and the
 * import requests. PlaylistsViewTest builds the app over a TestPlatform whose base URL is that
 * server, shows the scene, and records the first row's status line on every model change, so a
 * test can check the whole run of states. Helpers look items up by objectName, first in the
 * window's visual tree and then among the screen's QObject children, where sheets and menus live.
 * Tests act by invoking signals, setting properties, or sending real key and mouse events. Derived
 * fixtures store playlists before the base SetUp shows the scene, and parameterised suites repeat
 * the checks over each form and each row state.
 */
#include "app/Models/RecordConversion.hpp"
#include "app/ProgrammeUpdater.hpp"
#include "app/TalovenApp.hpp"
#include "app/Views/Playlists/PlaylistsViewModel.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/tests/support/ProcessUntil.hpp"
#include "support/FocusMarks.hpp"
#include "support/QmlScene.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Links the statically built QML plugin into the test binary, so that QML imports of the app's
// module resolve. PlaylistListItemViewTest's own scene imports that module too.
Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using platform::http::testing::LoopbackServer;
using platform::http::testing::ScriptedAnswer;
using testsupport::QmlScene;

// An M3U body with three entries: two carry a tvg-id in the "News" group, and the third has no
// tvg-id and sits in "Cinema". Tests that wait for "3 channels" count all three entries, whatever
// their attributes.
constexpr const char* threeChannels = "#EXTM3U\n"
                                      "#EXTINF:-1 tvg-id=\"news1\" group-title=\"News\",News One\n"
                                      "http://streams.test/live/1.ts\n"
                                      "#EXTINF:-1 tvg-id=\"news2\" group-title=\"News\",News Two\n"
                                      "http://streams.test/live/2.ts\n"
                                      "#EXTINF:-1 group-title=\"Cinema\",Copper Meridian\n"
                                      "http://streams.test/movie/copper-meridian.mp4\n";

// Depth-first, pre-order search that returns the first match, the starting item included. It
// follows only childItems(), so objects that are not visual children of the tree, such as popups,
// need the QObject fallback in find() and findObject().
QQuickItem* findIn(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) {
        return item;
    }
    for (auto* child : item->childItems()) {
        if (auto* found = findIn(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The app's window with the playlists screen in its first tab, over the real stores and a loopback
// server for playlists and the guide.
class PlaylistsViewTest : public ::testing::Test {
protected:
    // The server member is declared before platform, and members are built in declaration order.
    // This is why server.baseUrl() already holds a value when the platform's environment is built
    // here.
    PlaylistsViewTest()
        : platform({{"TALOVEN_SERVICE_ENV", "local"},
                    {"TALOVEN_BASE_URL", server.baseUrl()},
                    {"TALOVEN_API_CREDENTIAL", "YXBpOnRlc3Q="}}) {
        // Makes sure the application object exists before any platform part, QML engine or window
        // is created.
        testsupport::application();
        auto parts = platform.make();
        // No programme updater is handed to the app. Tests that assert the server saw zero
        // requests rely on nothing else calling it in the background.
        parts.programmeUpdate = nullptr;
        app = std::make_unique<TalovenApp>(std::move(parts));
    }

    void SetUp() override {
        // The bulletin of this version was seen: no sheet over the screen.
        platform.markBulletinSeen();
        // When the scene fails to show, the log is flushed first and every system log record is
        // reported as a separate failure. The cause then appears before the assertion stops the
        // test.
        const bool shown = app->showScene();
        if (!shown) {
            app->log().flush();
            for (const auto& record : platform.systemLog->records()) {
                ADD_FAILURE() << record.text;
            }
        }
        ASSERT_TRUE(shown);
        // At this point screen is still null, so find() searches only the window's item tree and
        // skips its findChild fallback.
        screen = find("playlistsView");
        ASSERT_NE(screen, nullptr);
        // The view model is read from the QML screen's own property, so the tests drive the same
        // instance the QML binds to.
        viewModel = screen->property("viewModel").value<PlaylistsViewModel*>();
        ASSERT_NE(viewModel, nullptr);
        // Both signals feed noteStatus. A model reset covers rows that appear or are reloaded, and
        // dataChanged covers later state changes of an existing row. A test that wants the full
        // sequence must start after these connections are made.
        QObject::connect(viewModel->playlists(), &QAbstractItemModel::dataChanged, [this] { noteStatus(); });
        QObject::connect(viewModel->playlists(), &QAbstractItemModel::modelReset, [this] { noteStatus(); });
    }

    // In the window's items, then among the screen's objects (sheets and menus).
    QQuickItem* find(const QString& name) const {
        if (auto* found = findIn(app->window()->contentItem(), name)) {
            return found;
        }
        // findChild searches recursively by default, so sheets and menus owned anywhere below the
        // screen are found. It only matches objects that are QQuickItems.
        return screen ? screen->findChild<QQuickItem*>(name) : nullptr;
    }
    // Menus, popups and dialogs are QObjects rather than QQuickItems, so a second findChild for
    // plain QObject is needed when find() comes up empty.
    QObject* findObject(const QString& name) const {
        if (auto* item = find(name)) {
            return item;
        }
        return screen ? screen->findChild<QObject*>(name) : nullptr;
    }

    // Items and popups alike.
    bool visible(const QString& name) const {
        // Reading the "visible" property instead of calling isVisible() lets the same check work
        // on popups, which are not QQuickItems. A name that resolves to nothing counts as not
        // visible.
        auto* object = findObject(name);
        return object && object->property("visible").toBool();
    }

    // Keeps a history of the first row's status line without consecutive repeats. For example, the
    // updates Downloading, Downloading, Parsing are stored as two entries. With an empty model
    // there is nothing to read, so the change is ignored.
    void noteStatus() {
        if (viewModel->playlists()->count() == 0) {
            return;
        }
        const auto line =
            viewModel->playlists()->index(0).data(PlaylistListModel::StatusLineRole).toString().toStdString();
        if (statuses.empty() || statuses.back() != line) {
            statuses.push_back(line);
        }
    }

    // Emits the object's triggered signal directly, as a menu entry does when activated, with no
    // mouse or key event. An ASSERT failing inside this helper only leaves the helper, so the
    // calling test keeps running.
    void trigger(const QString& name) {
        auto* object = findObject(name);
        ASSERT_NE(object, nullptr) << name.toStdString();
        ASSERT_TRUE(QMetaObject::invokeMethod(object, "triggered"));
    }
    // Emits clicked directly. Hit testing, enabled-state checks and double-click handling are
    // bypassed; use clickAt or QTest mouse events to exercise those.
    void click(const QString& name) {
        auto* object = findObject(name);
        ASSERT_NE(object, nullptr) << name.toStdString();
        ASSERT_TRUE(QMetaObject::invokeMethod(object, "clicked"));
    }
    // Sets the text property straight away, with no key events, so return-key and input-method
    // handling are not exercised. The keyboard tests use typeKeys for that.
    void type(const QString& field, const QString& text) {
        auto* item = find(field);
        ASSERT_NE(item, nullptr) << field.toStdString();
        item->setProperty("text", text);
    }

    // Set TALOVEN_SCREENSHOT_DIR to keep the pictures.
    void picture(const QString& name) {
        // Let the popups' and the tab bar's transitions end.
        testsupport::processUntil([] { return false; }, std::chrono::milliseconds(500));
        // A null image means the window could not be grabbed, for example when it has no rendering
        // surface.
        const auto image = app->window()->grabWindow();
        ASSERT_FALSE(image.isNull());
        // When the variable is unset, pictures go to the platform's root folder instead of being
        // kept elsewhere.
        const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", platform.root());
        EXPECT_TRUE(image.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }

    // A real left click at the item's centre, mapped to window coordinates. Unlike click(), it
    // goes through the window's hit testing, so whatever covers the item receives the press
    // instead.
    void clickAt(QQuickItem* item) {
        QTest::mouseClick(app->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(app->window(), key, modifiers);
    }

    // A playlist stored before the screen first lists the playlists.
    void store(TVKDB::PlaylistDao record) {
        // The record is captured by value into the write task, and runTask is called before the
        // test goes on. Derived fixtures call this before the base SetUp shows the screen.
        testsupport::runTask(app->database()->write(
            [record](platform::sql::Database& database) { platform::sql::save(database, record); }));
    }

    // The playlist "Home" added by address from the server, its three channels stored; false when its
    // row never said so.
    bool addHome() {
        // Answers are taken in queue order: the playlist body for the first request, then an empty
        // JSON array for the request that follows it.
        server.enqueue(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl"));
        server.enqueue(ScriptedAnswer::json(200, "[]"));
        // A fresh id each time, with the state a form hands over for an address playlist, so the
        // view model starts the download as it would for a real form.
        Playlist playlist;
        playlist.id = QUuid::createUuid();
        playlist.name = QStringLiteral("Home");
        playlist.m3uUrl = QString::fromStdString(server.url("/home.m3u"));
        playlist.state = TVKDB::PlaylistProcesingState::retrieving;
        // The playlist is wrapped in a QVariant, as the forms' completion signal passes it from
        // QML.
        viewModel->addFromForm(QVariant::fromValue(playlist));
        // QmlScene::processUntil gives up with false when the condition is never met, which this
        // helper passes on to its caller.
        return QmlScene::processUntil(
            [&] { return statusLineShown(QStringLiteral("Home")) == QStringLiteral("3 channels"); });
    }

    // Rows are named "playlistRow_" plus the playlist name, so a row called "Home" is found as
    // "playlistRow_Home". An absent row or status line yields an empty string rather than a
    // failure.
    QString statusLineShown(const QString& row) const {
        auto* item = find(QStringLiteral("playlistRow_") + row);
        if (!item) {
            return {};
        }
        auto* line = findIn(item, QStringLiteral("playlistStatusLine"));
        return line ? line->property("text").toString() : QString();
    }

    // Must stay declared before platform, whose constructor reads this server's base URL.
    LoopbackServer server;
    testsupport::TestPlatform platform;
    std::unique_ptr<TalovenApp> app;
    QQuickItem* screen = nullptr;
    PlaylistsViewModel* viewModel = nullptr;
    // Filled by noteStatus, in the order the first row's status line changed.
    std::vector<std::string> statuses;
};

// With no stored playlists, the placeholder must appear, while neither the loading indicator nor
// the failure banner shows.
TEST_F(PlaylistsViewTest, WithoutPlaylistsTheScreenShowsItsPlaceholder) {
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("noPlaylists"); }));
    EXPECT_EQ(find("noPlaylists")->property("title").toString(), QStringLiteral("No playlists"));
    EXPECT_EQ(find("noPlaylists")->property("description").toString(),
              QStringLiteral("Add a playlist and lets start streaming!"));
    EXPECT_FALSE(visible("loadingIndicator"));
    EXPECT_FALSE(visible("failureBanner"));
    picture(QStringLiteral("playlists-empty"));

    // The empty list is no Tab stop: the keys go from the gear past it, never onto nothing.
    auto* window = app->window();
    // Key events only reach focus items in the active window, so the window is activated and
    // waited on before any Tab is sent.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // TabFocusReason makes the gear behave as if it had been reached by Tab, so the next Tab
    // continues the normal focus chain from there.
    find("settingsButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Tab);
    // After one Tab from the gear, neither the empty list nor the gear holds the focus. The list
    // was skipped, not landed on.
    EXPECT_FALSE(find("playlistList")->hasActiveFocus());
    EXPECT_FALSE(find("settingsButton")->hasActiveFocus());
}

// A Playlists tab without playlists has no row to mark: its keys go to "+", which shows its mark,
// whether the tab is chosen with its key or the last playlist goes while its row has them.
TEST_F(PlaylistsViewTest, WithoutPlaylistsTheKeysOfTheTabAreOnTheAddButton) {
    // The placeholder is waited for first, so the screen has finished its first listing before any
    // key is sent.
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("noPlaylists"); }));
    auto* window = app->window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* add = find(QStringLiteral("addPlaylistMenuButton"));
    // "Marked" here means the "+" button both holds the active focus and shows a focus frame.
    const auto addHasTheMarkedKeys = [&] {
        return window->activeFocusItem() == add && testsupport::shownFrameOf(add) != nullptr;
    };
    // Another tab, worked with the keys, then back.
    press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(QmlScene::processUntil([&] { return !screen->hasActiveFocus(); }));
    press(Qt::Key_Tab);
    press(Qt::Key_1, Qt::ControlModifier);
    // On failure, the message names the item that took the keys instead of "+".
    EXPECT_TRUE(QmlScene::processUntil(addHasTheMarkedKeys))
        << window->activeFocusItem()->objectName().toStdString();

    // A playlist, chosen by keys in its list, then deleted: the keys are on "+" again.
    ASSERT_TRUE(addHome());
    auto* list = find(QStringLiteral("playlistList"));
    // At most four Tab presses are allowed to reach the list; the assertion below stops the test
    // when that is not enough.
    for (int tabs = 0; tabs < 4 && !list->hasActiveFocus(); ++tabs) {
        press(Qt::Key_Tab);
    }
    ASSERT_TRUE(list->hasActiveFocus());
    // The row's id comes from the model role, so deleteRow is asked for exactly the playlist the
    // list shows.
    viewModel->deleteRow(viewModel->playlists()->index(0).data(PlaylistListModel::PlaylistIdRole).toString());
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("deleteConfirmation"); }));
    // The confirmation button's objectName is built from the dialog's question, which is why the
    // title text is part of the name.
    click(QStringLiteral("confirmationAction_Delete playlist?"));
    ASSERT_TRUE(QmlScene::processUntil([&] { return viewModel->playlists()->count() == 0; }));
    EXPECT_TRUE(QmlScene::processUntil(addHasTheMarkedKeys))
        << window->activeFocusItem()->objectName().toStdString();
}

// Opens the add menu and checks that each entry is at least as wide as its implicit width, so no
// label has to be cut short.
TEST_F(PlaylistsViewTest, TheAddMenuIsWideEnoughForEveryLabel) {
    click(QStringLiteral("addPlaylistMenuButton"));
    auto* menu = findObject(QStringLiteral("addPlaylistMenu"));
    ASSERT_NE(menu, nullptr);
    // The entries may not be laid out until the menu has opened, so their widths are only read
    // after "opened" turns true.
    ASSERT_TRUE(QmlScene::processUntil([&] { return menu->property("opened").toBool(); }));
    for (const char* name : {"addViaURL", "addFromCode", "addViaXtreamCodes"}) {
        auto* item = find(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_GE(item->width(), item->implicitWidth()) << name;
    }
}

TEST_F(PlaylistsViewTest, APlaylistAddedThroughTheAddressFormGoesThroughItsStatesToItsChannelCount) {
    // holdThen keeps the playlist answer back until server.release() is called. The row therefore
    // stays in its downloading state long enough to be seen and photographed. The JSON answer
    // serves the request after it.
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl")));
    server.enqueue(ScriptedAnswer::json(200, "[]"));
    trigger(QStringLiteral("addViaURL"));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("urlField"); }));
    EXPECT_EQ(find("formTitle")->property("text").toString(), QStringLiteral("Add playlist"));
    // Checks that the sheet puts the keys in its first field as soon as it opens.
    ASSERT_TRUE(QmlScene::processUntil([&] { return find("nameField")->hasActiveFocus(); }))
        << "the name field has the focus";
    type(QStringLiteral("nameField"), QStringLiteral("Home"));
    type(QStringLiteral("urlField"), QString::fromStdString(server.url("/home.m3u")));
    picture(QStringLiteral("add-by-url"));
    click(QStringLiteral("formDone"));

    // The download is held: the row shows it with the progress indicator.
    ASSERT_TRUE(QmlScene::processUntil(
        [&] { return statusLineShown(QStringLiteral("Home")) == QStringLiteral("Downloading"); }));
    // Once Done is accepted, the sheet closes without waiting for the download to finish.
    EXPECT_TRUE(QmlScene::processUntil([&] { return !visible("urlField"); })) << "the sheet closed";
    auto* row = find(QStringLiteral("playlistRow_Home"));
    EXPECT_TRUE(findIn(row, QStringLiteral("playlistProgress"))->isVisible());
    picture(QStringLiteral("playlists-downloading"));
    // Lets the held answer go; from here the row moves on through its remaining states.
    server.release();

    ASSERT_TRUE(QmlScene::processUntil(
        [&] { return statusLineShown(QStringLiteral("Home")) == QStringLiteral("3 channels"); }));
    // The whole sequence comes from noteStatus, which was connected in SetUp, before the form
    // handed the playlist over. Consecutive repeats are already dropped.
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"Downloading", "Parsing", "Processing", "Saving", "3 channels"}));
    // The row is looked up again because it may have been rebuilt while the model changed, and the
    // earlier pointer is not reused.
    row = find(QStringLiteral("playlistRow_Home"));
    EXPECT_FALSE(findIn(row, QStringLiteral("playlistProgress"))->isVisible());
    EXPECT_FALSE(findIn(row, QStringLiteral("playlistLock"))->isVisible());
    EXPECT_FALSE(visible("noPlaylists"));
    picture(QStringLiteral("playlists-list"));
}

// "home.m3u" has no scheme or host, so the form must refuse it.
TEST_F(PlaylistsViewTest, TheAddressFormKeepsAnInvalidAddressWithAMessage) {
    trigger(QStringLiteral("addViaURL"));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("urlField"); }));
    type(QStringLiteral("nameField"), QStringLiteral("Home"));
    type(QStringLiteral("urlField"), QStringLiteral("home.m3u"));
    click(QStringLiteral("formDone"));
    // A single pass of the event loop is enough for the click to be handled. The form must still
    // be open with its message afterwards.
    QCoreApplication::processEvents();
    EXPECT_TRUE(visible("urlField")) << "the form stays open";
    ASSERT_TRUE(visible("formMessage"));
    EXPECT_FALSE(find("formMessage")->property("text").toString().isEmpty());
    picture(QStringLiteral("add-by-url-invalid"));
    click(QStringLiteral("formCancel"));
    ASSERT_TRUE(QmlScene::processUntil([&] { return !visible("urlField"); }));
    // The refused address never reached the network, and cancelling leaves the view model's
    // address-form flag cleared.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(viewModel->showingAddPlaylistByURL());
}

// Toggling the environment's modal closer closes the open address form. What was typed is
// discarded: no playlist is added and no request is made.
TEST_F(PlaylistsViewTest, AChangeOfTheModalCloserClosesAnOpenFormWithoutHandingAnythingOver) {
    trigger(QStringLiteral("addViaURL"));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("urlField"); }));
    type(QStringLiteral("nameField"), QStringLiteral("Home"));
    type(QStringLiteral("urlField"), QString::fromStdString(server.url("/home.m3u")));
    app->environment()->toggleModalCloser();
    ASSERT_TRUE(QmlScene::processUntil([&] { return !visible("addByURLSheet"); }));
    EXPECT_FALSE(viewModel->showingAddPlaylistByURL());
    // One more pass of the event loop gives any late hand-over a chance to happen before the count
    // and requests are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(viewModel->playlists()->count(), 0);
    EXPECT_EQ(server.requestCount(), 0u);

    // A form opened while the flag is already set stays open until it changes again.
    trigger(QStringLiteral("addViaURL"));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("urlField"); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(visible("addByURLSheet"));
}

// Both answers are queued for the panel download and the request after it.
TEST_F(PlaylistsViewTest, ThePanelFormSendsTheLoginAsTyped) {
    server.enqueue(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl"));
    server.enqueue(ScriptedAnswer::json(200, "[]"));
    trigger(QStringLiteral("addViaXtreamCodes"));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("passwordField"); }));
    EXPECT_EQ(find("formTitle")->property("text").toString(), QStringLiteral("Add Xtreame playlist"));
    // Echo mode 2 is the masked one, so the password field does not show what is typed.
    EXPECT_EQ(find("passwordField")->property("echoMode").toInt(), 2) << "the password is masked";
    type(QStringLiteral("nameField"), QStringLiteral("Panel"));
    // The base URL is typed with a trailing slash, yet the request below must still reach
    // "/get.php" rather than a path with a doubled slash.
    type(QStringLiteral("baseURLField"), QString::fromStdString(server.baseUrl() + "/"));
    type(QStringLiteral("usernameField"), QStringLiteral("ann"));
    // Each of '#', '&', '+' and '%' has a meaning inside a query, so each must be percent-encoded.
    // The expected query shows them as %23, %26, %2B and %25.
    type(QStringLiteral("passwordField"), QStringLiteral("a#b&c+d%e"));
    picture(QStringLiteral("add-by-xtream-codes"));
    click(QStringLiteral("formDone"));

    ASSERT_TRUE(QmlScene::processUntil(
        [&] { return statusLineShown(QStringLiteral("Panel")) == QStringLiteral("3 channels"); }));
    // The first request the server received is the playlist download built from the form.
    const auto request = server.requests().front();
    EXPECT_EQ(request.path, "/get.php");
    EXPECT_EQ(request.query, "username=ann&password=a%23b%26c%2Bd%25e&type=m3u_plus&output=ts");
}

TEST_F(PlaylistsViewTest, TheCodeFormsFailedImportIsToldOnTheScreen) {
    // Every request without a queued answer gets this 404, so the import by code fails however
    // many calls it makes.
    server.setFallback(ScriptedAnswer::json(404, R"({"error":"no such share"})"));
    trigger(QStringLiteral("addFromCode"));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("codeField"); }));
    type(QStringLiteral("nameField"), QStringLiteral("Shared"));
    type(QStringLiteral("codeField"), QStringLiteral("abc"));
    type(QStringLiteral("passwordField"), QStringLiteral("pw"));
    picture(QStringLiteral("add-by-code"));
    click(QStringLiteral("formDone"));

    // The failure shows twice: a banner whose message starts with "Could not import", and the
    // row's own status line turning to "Error".
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("failureBanner"); }));
    EXPECT_TRUE(
        find("failureMessage")->property("text").toString().startsWith(QStringLiteral("Could not import")));
    EXPECT_TRUE(QmlScene::processUntil(
        [&] { return statusLineShown(QStringLiteral("Shared")) == QStringLiteral("Error"); }));
    picture(QStringLiteral("playlists-failure"));
}

// Deleting is a two-step action: deleteRow only asks, and the playlist stays listed until the
// confirmation's action is clicked.
TEST_F(PlaylistsViewTest, DeleteAsksForConfirmationFirst) {
    ASSERT_TRUE(addHome());
    const auto id = viewModel->playlists()->index(0).data(PlaylistListModel::PlaylistIdRole).toString();
    viewModel->deleteRow(id);
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("deleteConfirmation"); }));
    picture(QStringLiteral("playlists-delete-confirmation"));
    // While the confirmation is open, the playlist is still in the model.
    EXPECT_EQ(viewModel->playlists()->count(), 1);
    click(QStringLiteral("confirmationAction_Delete playlist?"));
    ASSERT_TRUE(QmlScene::processUntil([&] { return viewModel->playlists()->count() == 0; }));
    EXPECT_TRUE(QmlScene::processUntil([&] { return visible("noPlaylists"); }));
}

// Sharing asks for a password in a dialog; after acceptance, the result dialog shows the ticket
// code from the server together with the playlist's name.
TEST_F(PlaylistsViewTest, ShareAsksForAPasswordAndShowsTheCodeWithTheName) {
    ASSERT_TRUE(addHome());
    const auto id = viewModel->playlists()->index(0).data(PlaylistListModel::PlaylistIdRole).toString();
    viewModel->shareRow(id);
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("shareDialog"); }));
    auto* dialog = findObject(QStringLiteral("shareDialog"));
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Share via code and password"));
    EXPECT_EQ(dialog->property("message").toString(), QStringLiteral("Create a new password for this share"));
    // Setting fieldText directly fills the dialog's password field without key events.
    dialog->setProperty("fieldText", QStringLiteral("my share pw"));
    picture(QStringLiteral("playlists-share-password"));

    // Queued in order: the playlist body for the first request of the share, then the JSON whose
    // ticketId becomes the code shown.
    server.enqueue(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl"));
    server.enqueue(ScriptedAnswer::json(200, R"({"ticketId":"7KQ2-M9"})"));
    // Invoking accept is what the dialog's Ok would do, with no click involved.
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "accept"));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("shareResult"); }));
    EXPECT_TRUE(QmlScene::processUntil([&] { return !visible("shareDialog"); }));
    auto* result = findObject(QStringLiteral("shareResult"));
    EXPECT_EQ(
        result->property("message").toString(),
        QStringLiteral(
            "Your playlist Home has been shared.\nUse the code 7KQ2-M9 and your password to retrieve it"));
    // The password travels as the content of the first multipart part of the last request.
    EXPECT_EQ(server.requests().back().parts[0].content, "my share pw");
    auto* message = find(QStringLiteral("shareResultMessage"));
    ASSERT_NE(message, nullptr);
    // The result message is centred, and the visible text matches the dialog's message property.
    EXPECT_EQ(message->property("horizontalAlignment").toInt(), Qt::AlignHCenter);
    EXPECT_EQ(message->property("text").toString(), result->property("message").toString());
    picture(QStringLiteral("playlists-share-result"));
    // "Super Cool!!!" has the cancel role: it rejects the alert, as Escape does.
    QSignalSpy accepted(result, SIGNAL(accepted()));
    QSignalSpy rejected(result, SIGNAL(rejected()));
    auto* close = find(QStringLiteral("shareResultClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->property("text").toString(), QStringLiteral("Super Cool!!!"));
    // A real mouse click, so the button is hit as a user would hit it; the spies then show which
    // of the two signals it produced.
    clickAt(close);
    EXPECT_TRUE(QmlScene::processUntil([&] { return !visible("shareResult"); }));
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(accepted.count(), 0);
    // After the result closes, the ticket id is cleared and the password is kept.
    EXPECT_EQ(viewModel->sharingTicketId(), QString());
    EXPECT_EQ(viewModel->sharingPassword(), QStringLiteral("my share pw")) << "kept for the next share";
}

// The row's context menu of a playlist imported by code, driven by keys: Edit and Reload are not
// offered, so the keys pass them by and Down, Down reaches Lock.
class ImportedPlaylistTest : public PlaylistsViewTest {
protected:
    // The record carries a ticketId, marking it as imported by code. Its address is unique under a
    // host that does not resolve, and its local file lies in the documents folder. It is stored
    // before the base SetUp, so the screen lists it from the start.
    void SetUp() override {
        TVKDB::PlaylistDao record;
        record.id = RecordConversion::uuid(QUuid::createUuid());
        record.name = "Shared";
        record.ticketId = "abc";
        record.m3uUrl = "http://shared-playlist.invalid/" +
                        QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        record.localPath =
            (std::filesystem::path(app->platform().folders.documents.toStdString()) / "shared.m3u").string();
        store(record);
        PlaylistsViewTest::SetUp();
    }
};

TEST_F(ImportedPlaylistTest, ItsMenuOffersNeitherEditNorReloadToTheKeys) {
    // The stored row only appears once the screen has listed the database, so its presence is
    // waited for before anything is pressed.
    ASSERT_TRUE(QmlScene::processUntil([&] { return find(QStringLiteral("playlistRow_Shared")); }));
    auto* row = find(QStringLiteral("playlistRow_Shared"));
    auto* menu = row->findChild<QObject*>(QStringLiteral("playlistMenu"));
    ASSERT_NE(menu, nullptr);
    // Asks the menu which item sits at its currentIndex and returns that item's objectName, or an
    // empty string when there is none.
    const auto current = [menu] {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item),
                                  Q_ARG(int, menu->property("currentIndex").toInt()));
        return item ? item->objectName().toStdString() : std::string();
    };

    // The row itself takes the keys, so the Menu key opens this row's context menu.
    row->forceActiveFocus();
    press(Qt::Key_Menu);
    ASSERT_TRUE(QmlScene::processUntil([menu] { return menu->property("opened").toBool(); }));
    EXPECT_EQ(current(), "menuShare") << "the menu opens on its first item";
    // A single Down goes from Share to Lock, because the entries that are not offered are skipped.
    press(Qt::Key_Down);
    EXPECT_EQ(current(), "menuLock");
    press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::processUntil([&] {
        return viewModel->playlists()->index(0).data(PlaylistListModel::IsLockedRole).toBool();
    })) << "Return ran Lock";
    QCoreApplication::processEvents();
    // Locking makes no request. The status line still reads "0 channels", since no channel was
    // ever stored for this record, and the edit sheet stayed closed.
    EXPECT_EQ(server.requestCount(), 0u) << "nothing was reloaded";
    EXPECT_EQ(statusLineShown(QStringLiteral("Shared")), QStringLiteral("0 channels"));
    EXPECT_FALSE(visible("editSheet"));
}

// Thirty stored playlists, driven by the keys alone.
class ManyPlaylistsTest : public PlaylistsViewTest {
protected:
    // Thirty records named "Playlist 00" to "Playlist 29", each with its own id and an address
    // under a host that does not resolve. All are stored before the base SetUp lists them.
    void SetUp() override {
        for (int number = 0; number < 30; ++number) {
            TVKDB::PlaylistDao record;
            record.id = RecordConversion::uuid(QUuid::createUuid());
            record.name = name(number).toStdString();
            record.m3uUrl = "http://playlists.invalid/" + std::to_string(number) + ".m3u";
            store(record);
        }
        PlaylistsViewTest::SetUp();
    }
    // Zero-padded to two digits: 7 gives "Playlist 07". The padding keeps the names in the same
    // order as the numbers.
    static QString name(int number) { return QStringLiteral("Playlist %1").arg(number, 2, 10, QChar('0')); }
    QQuickItem* list() const { return find(QStringLiteral("playlistList")); }
    // Collects the rows that show a row focus frame. Each frame named "playlistRowFocusFrame" sits
    // two levels below its row, so the row is its grandparent.
    std::vector<QQuickItem*> markedRows() const {
        std::vector<QQuickItem*> rows;
        for (auto* frame : testsupport::shownFramesIn(list())) {
            if (frame->objectName() == "playlistRowFocusFrame") {
                rows.push_back(frame->parentItem()->parentItem());
            }
        }
        return rows;
    }
    // The name of the one row marked, when it lies inside the list's visible part.
    std::string marked() const {
        // Reports "0 marks" or "2 marks" when there is not exactly one mark, and "out of view"
        // when the marked row extends past the top or bottom of the list. Otherwise it returns the
        // name after the "playlistRow_" prefix.
        const auto rows = markedRows();
        if (rows.size() != 1) {
            return std::to_string(rows.size()) + " marks";
        }
        const auto area = rows[0]->mapRectToItem(list(), QRectF(0, 0, rows[0]->width(), rows[0]->height()));
        if (area.top() < 0 || area.bottom() > list()->height()) {
            return "out of view";
        }
        return rows[0]->objectName().mid(int(std::strlen("playlistRow_"))).toStdString();
    }
    // The name of the playlist the view model has selected, or "none" when nothing is selected.
    std::string selected() const {
        const auto& playlist = viewModel->selectedPlaylist();
        return playlist ? playlist->name.toStdString() : std::string("none");
    }
};

// The list is one Tab stop whose current row is the chosen playlist's: the first Return keeps the
// choice instead of choosing the first row, and Return chooses the row the keys moved to.
TEST_F(ManyPlaylistsTest, TheKeysStartAtTheChosenPlaylistAndReturnChoosesTheRowMarked) {
    // All thirty rows must be in the model, and the second row must exist as an item, before its
    // height is used to size a page.
    ASSERT_TRUE(QmlScene::processUntil([&] { return viewModel->playlists()->count() == 30; }));
    QQuickItem* second = nullptr;
    ASSERT_TRUE(QmlScene::processUntil([&] { return (second = find("playlistRow_" + name(1))); }));
    // Chosen while the list had not the keys, as the split view brings its choice back.
    ASSERT_TRUE(viewModel->select(viewModel->playlists()->playlists()[1]));
    ASSERT_EQ(selected(), "Playlist 01");

    find(QStringLiteral("settingsButton"))->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_TRUE(list()->hasActiveFocus());
    EXPECT_EQ(marked(), "Playlist 01");
    // Return on the already chosen row keeps Playlist 01 selected instead of falling back to row
    // 0.
    press(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(selected(), "Playlist 01") << "the row shown, not the first";

    // The number of whole rows that fit in the list. For example, a list 400 high with rows 56
    // high gives 7, since the result is cut to an integer, so Page Down from row 2 is expected to
    // mark row 9.
    const auto page = int(list()->height() / second->height());
    const struct {
        const char* name;
        Qt::Key key;
        std::string marked;
    } steps[] = {
        {"Down", Qt::Key_Down, "Playlist 02"}, {"Page Down", Qt::Key_PageDown, name(2 + page).toStdString()},
        {"End", Qt::Key_End, "Playlist 29"},   {"Home", Qt::Key_Home, "Playlist 00"},
        {"Down", Qt::Key_Down, "Playlist 01"}, {"Down", Qt::Key_Down, "Playlist 02"},
    };
    // Each step's key must move the single visible mark to the expected row. SCOPED_TRACE names
    // the step in any failure.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        press(step.key);
        EXPECT_EQ(marked(), step.marked);
    }
    EXPECT_EQ(selected(), "Playlist 01") << "moving chooses nothing";
    // Space chooses the marked row, as Return did before; arrow and page keys alone only move the
    // mark.
    press(Qt::Key_Space);
    ASSERT_TRUE(QmlScene::processUntil([&] { return selected() == "Playlist 02"; }));
    EXPECT_EQ(marked(), "Playlist 02");

    // The menu keys open the menu of the row marked, at the row.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        SCOPED_TRACE(key);
        press(Qt::Key_Down);
        ASSERT_EQ(markedRows().size(), 1u);
        auto* row = markedRows().front();
        ASSERT_EQ(row->objectName(), "playlistRow_" + name(3));
        // The row's rectangle in window coordinates, captured before the menu opens, so the menu's
        // content origin can be checked to fall inside it.
        const auto rowArea = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        auto* menu = row->findChild<QObject*>(QStringLiteral("playlistMenu"));
        ASSERT_NE(menu, nullptr);
        press(key, modifiers);
        ASSERT_TRUE(QmlScene::processUntil([menu] { return menu->property("opened").toBool(); }));
        auto* content = menu->property("contentItem").value<QQuickItem*>();
        EXPECT_TRUE(rowArea.contains(content->mapToScene(QPointF(0, 0)))) << "at the row";
        // Escape closes the menu and must hand the keys back to the list, not leave them on the
        // closed menu.
        press(Qt::Key_Escape);
        ASSERT_TRUE(QmlScene::processUntil([menu] { return !menu->property("visible").toBool(); }));
        EXPECT_TRUE(list()->hasActiveFocus());
        press(Qt::Key_Up);
    }

    // Tab leaves the list: its rows are no stops of their own.
    press(Qt::Key_Tab);
    EXPECT_FALSE(list()->hasActiveFocus());
    // Once the list loses focus, no row keeps a visible mark.
    EXPECT_TRUE(markedRows().empty());
}

// One add form: the menu entry that opens it, the sheet that holds it, the fields to fill in, and
// each field's expected return key type.
struct FormCase {
    const char* menuEntry;
    const char* sheet;
    // Field and text, in the order shown; the address fields get the server's address.
    std::vector<std::pair<const char*, const char*>> fields;
    // The return key of each field, in the same order.
    std::vector<Qt::EnterKeyType> returnKeys;
};

// For the address form, the urlField text is a path made absolute with server.url. The panel
// form's empty baseURLField text is replaced by the server's base URL when the fields are filled.
const FormCase formCases[] = {
    {"addViaURL",
     "addByURLSheet",
     {{"nameField", "Home"}, {"urlField", "/home.m3u"}},
     {Qt::EnterKeyNext, Qt::EnterKeyDone}},
    {"addFromCode",
     "addByCodeSheet",
     {{"nameField", "Shared"}, {"codeField", "abc"}, {"passwordField", "pw"}},
     {Qt::EnterKeyNext, Qt::EnterKeyNext, Qt::EnterKeyDone}},
    {"addViaXtreamCodes",
     "addByXtreamCodesSheet",
     {{"nameField", "Panel"}, {"baseURLField", ""}, {"usernameField", "ann"}, {"passwordField", "pw"}},
     {Qt::EnterKeyNext, Qt::EnterKeyNext, Qt::EnterKeyNext, Qt::EnterKeyDone}},
};

// Lets gtest print a case by its menu entry instead of dumping the struct's bytes.
void PrintTo(const FormCase& form, std::ostream* out) {
    *out << form.menuEntry;
}

class PlaylistFormTest : public PlaylistsViewTest, public ::testing::WithParamInterface<FormCase> {
protected:
    // Opens the form from the add menu; answers the form in its sheet.
    QQuickItem* openForm() {
        // Returns the form loaded in the sheet only once the sheet reports opened and its item
        // property holds a loaded form. Otherwise it returns null, which the tests assert against.
        trigger(QString::fromLatin1(GetParam().menuEntry));
        auto* sheet = findObject(QString::fromLatin1(GetParam().sheet));
        if (!sheet || !QmlScene::processUntil([sheet] {
                return sheet->property("opened").toBool() && sheet->property("item").value<QQuickItem*>();
            })) {
            return nullptr;
        }
        return sheet->property("item").value<QQuickItem*>();
    }
    // Searches the form's own visual tree, so two sheets with the same field names cannot be
    // confused.
    static QQuickItem* field(QQuickItem* form, const char* name) {
        return findIn(form, QString::fromLatin1(name));
    }
};

TEST_P(PlaylistFormTest, EveryFieldButTheLastHasTheNextReturnKey) {
    auto* form = openForm();
    ASSERT_NE(form, nullptr);
    const auto& fields = GetParam().fields;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        auto* item = field(form, fields[index].first);
        ASSERT_NE(item, nullptr) << fields[index].first;
        // Reads the enter key type through the input-method query, which is the value an on-screen
        // keyboard would receive for its return key.
        EXPECT_EQ(item->inputMethodQuery(Qt::ImEnterKeyType).toInt(), GetParam().returnKeys[index])
            << fields[index].first;
    }
}

// Done pressed twice in a row, as the sheet closes: the form hands its playlist over once.
TEST_P(PlaylistFormTest, ADoubleClickOnDoneHandsTheFormOverOnce) {
    // The fallback answers every request with the three-channel body, so no queue has to be sized
    // to the number of requests each form makes.
    server.setFallback(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl"));
    auto* form = openForm();
    ASSERT_NE(form, nullptr);
    // Fields are filled through their text property. Address fields are made absolute against the
    // server before being set.
    for (const auto& [name, text] : GetParam().fields) {
        auto value = QString::fromUtf8(text);
        if (std::string_view(name) == "urlField") {
            value = QString::fromStdString(server.url(text));
        } else if (std::string_view(name) == "baseURLField") {
            value = QString::fromStdString(server.baseUrl());
        }
        field(form, name)->setProperty("text", value);
    }
    QSignalSpy completions(form, SIGNAL(completion(QVariant)));
    auto* done = field(form, "formDone");
    ASSERT_NE(done, nullptr);
    // A real double click on Done: the second press lands while the sheet is already closing, and
    // the completion spy must still count exactly one hand-over.
    QTest::mouseDClick(app->window(), Qt::LeftButton, {},
                       done->mapToScene(QPointF(done->width() / 2, done->height() / 2)).toPoint());
    ASSERT_TRUE(QmlScene::processUntil([&] { return !visible(QString::fromLatin1(GetParam().sheet)); }));
    // Waits until the one row has finished processing, so any late second hand-over would already
    // have shown up in the counts below.
    ASSERT_TRUE(QmlScene::processUntil([&] {
        return viewModel->playlists()->count() == 1 &&
               !viewModel->playlists()->index(0).data(PlaylistListModel::IsProcessingRole).toBool();
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(completions.count(), 1);
    EXPECT_EQ(viewModel->playlists()->count(), 1);
    // Only the address and panel forms are required to end without the failure banner; the message
    // is printed if one shows.
    if (std::string_view(GetParam().menuEntry) != "addFromCode") {
        EXPECT_FALSE(visible("failureBanner"))
            << find("failureMessage")->property("text").toString().toStdString();
    }
}

// A form holds what the user typed: a stray press outside its card leaves it open with the text;
// Escape still leaves it.
TEST_P(PlaylistFormTest, APressOutsideTheCardKeepsTheFormWithItsText) {
    auto* form = openForm();
    ASSERT_NE(form, nullptr);
    auto* name = field(form, "nameField");
    ASSERT_TRUE(QmlScene::processUntil([&] { return name->hasActiveFocus(); }));
    // Real key clicks, one per character, so the text arrives through the field's key handling.
    for (const char key : std::string_view("Home")) {
        QTest::keyClick(app->window(), key);
    }
    ASSERT_EQ(name->property("text").toString(), QStringLiteral("Home"));

    auto* sheet = findObject(QString::fromLatin1(GetParam().sheet));
    // Halfway between the window's edge and the card's.
    const QRectF card(sheet->property("x").toReal(), sheet->property("y").toReal(),
                      sheet->property("width").toReal(), sheet->property("height").toReal());
    // Requires at least 8 pixels between the window's edge and the card, so the halfway point
    // falls outside the card. For example, a card starting at x 100 is pressed at x 50.
    ASSERT_GT(card.left(), 8);
    QTest::mouseClick(app->window(), Qt::LeftButton, {},
                      QPoint(int(card.left() / 2), int(card.center().y())));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->property("opened").toBool());
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Home"));

    // Escape is the way out that still works; the sheet then goes invisible.
    press(Qt::Key_Escape);
    EXPECT_TRUE(QmlScene::processUntil([&] { return !sheet->property("visible").toBool(); }));
}

// Each instance is named after its menu entry, such as "addViaURL", so failures show which form
// was tested.
INSTANTIATE_TEST_SUITE_P(Forms, PlaylistFormTest, ::testing::ValuesIn(formCases),
                         [](const auto& info) { return std::string(info.param.menuEntry); });

// The keyboard alone: the toolbar's buttons, the add menu and every form, from Tab to Done.
class PlaylistsKeyboardTest : public PlaylistsViewTest {
protected:
    // Stores one playlist with an address on the loopback server and waits for its row. The row
    // menu's entries used below, Edit at index 0 and Share at index 2, come from this playlist.
    void SetUp() override {
        // A playlist with an address, so that its row offers Edit and Share.
        TVKDB::PlaylistDao record;
        record.id = RecordConversion::uuid(QUuid::createUuid());
        record.name = "Stored";
        record.m3uUrl = server.url("/stored.m3u");
        store(record);
        PlaylistsViewTest::SetUp();
        ASSERT_TRUE(QmlScene::processUntil([&] { return find(QStringLiteral("playlistRow_Stored")); }));
    }

    // The list of playlists is one stop, whichever of its rows is current.
    std::string focused() const {
        auto* item = app->window()->activeFocusItem();
        auto* list = find(QStringLiteral("playlistList"));
        if (item && list && (item == list || list->isAncestorOf(item))) {
            return "playlistList";
        }
        return item ? item->objectName().toStdString() : std::string();
    }
    // A real Shift+Tab arrives as Backtab with Shift held, so that is the event sent here.
    void pressBack() { QTest::keyClick(app->window(), Qt::Key_Backtab, Qt::ShiftModifier); }
    void typeKeys(const QString& text) {
        // Each character becomes one key click. toLatin1 turns any character outside Latin-1 into
        // '?', so only Latin-1 text is typed faithfully.
        for (const auto character : text.toLatin1()) {
            QTest::keyClick(app->window(), character);
        }
    }
    // The names of the items that Tab (or Shift+Tab) gives the focus to, `count` presses.
    std::vector<std::string> walk(bool forward, std::size_t count) {
        std::vector<std::string> names;
        for (std::size_t step = 0; step < count; ++step) {
            forward ? press(Qt::Key_Tab) : pressBack();
            names.push_back(focused());
        }
        return names;
    }
    // Tab until the item of that name has the focus; false when it never comes.
    bool tabTo(const std::string& name) {
        // Gives up after 40 presses, so a chain that never reaches the item returns false rather
        // than looping forever.
        for (int step = 0; step < 40 && focused() != name; ++step) {
            press(Qt::Key_Tab);
        }
        return focused() == name;
    }
    // "Light", "Dark" or "System".
    void setTheme(const char* theme) {
        // Evaluated in the window's QML context against the window, so the assignment sets the
        // window's Material theme as QML would.
        QQmlExpression set(qmlContext(app->window()), app->window(),
                           QStringLiteral("Material.theme = Material.%1").arg(QLatin1String(theme)));
        set.evaluate();
        ASSERT_FALSE(set.hasError()) << set.error().toString().toStdString();
    }
    // The window in the light and in the dark theme; TALOVEN_SCREENSHOT_DIR keeps the pictures.
    void pictures(const QString& name) {
        // Takes one picture per theme, suffixed "-light" and "-dark", then sets the theme back to
        // System so later steps run under the default.
        for (const auto* theme : {"Light", "Dark"}) {
            setTheme(theme);
            picture(name + QLatin1Char('-') + QString::fromLatin1(theme).toLower());
        }
        setTheme("System");
    }
    static bool frameShown(QQuickItem* item) { return testsupport::shownFrameOf(item) != nullptr; }
    // The item with the keys shows its mark: a frame of its own, or one on the current row of the list.
    bool marksTheKeys() const {
        auto* item = app->window()->activeFocusItem();
        return item && !testsupport::shownFramesIn(item).empty();
    }
    // The add menu's entry `entry` (0, 1 or 2) chosen with the keys from the "+" button.
    bool chooseAddEntry(int entry) {
        if (!tabTo("addPlaylistMenuButton")) {
            return false;
        }
        press(Qt::Key_Return);
        auto* menu = findObject(QStringLiteral("addPlaylistMenu"));
        if (!QmlScene::processUntil([menu] { return menu->property("opened").toBool(); })) {
            return false;
        }
        for (int step = 0; step < entry; ++step) {
            press(Qt::Key_Down);
        }
        press(Qt::Key_Return);
        return QmlScene::processUntil([menu] { return !menu->property("visible").toBool(); });
    }
    // The entry of the stored playlist's menu (opened with the Menu key), chosen with the keys;
    // false when the menu never opened.
    bool chooseStoredRowEntry(int entry) {
        auto* row = find(QStringLiteral("playlistRow_Stored"));
        row->forceActiveFocus();
        press(Qt::Key_Menu);
        auto* menu = row->findChild<QObject*>(QStringLiteral("playlistMenu"));
        if (!QmlScene::processUntil([menu] { return menu->property("opened").toBool(); })) {
            return false;
        }
        for (int step = 0; step < entry; ++step) {
            press(Qt::Key_Down);
        }
        press(Qt::Key_Return);
        return true;
    }
};

// From "+", Tab goes to the gear and then to the list. Shift+Tab from the list comes back the same
// way, and the frame follows the focus.
TEST_F(PlaylistsKeyboardTest, TheToolbarButtonsAreTabStopsInTheirOrderWithAVisibleFrame) {
    ASSERT_TRUE(tabTo("addPlaylistMenuButton")) << "Tab reaches the + button";
    auto* add = find(QStringLiteral("addPlaylistMenuButton"));
    auto* settings = find(QStringLiteral("settingsButton"));
    EXPECT_TRUE(frameShown(add));
    EXPECT_EQ(walk(true, 2), (std::vector<std::string>{"settingsButton", "playlistList"}));
    EXPECT_EQ(walk(false, 2), (std::vector<std::string>{"settingsButton", "addPlaylistMenuButton"}));
    press(Qt::Key_Tab);
    EXPECT_TRUE(frameShown(settings));
    EXPECT_FALSE(frameShown(add));
    pictures(QStringLiteral("playlists-keyboard-settings-button"));

    // Return on the gear opens the settings, on their first row.
    press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::processUntil([&] { return visible("settingsSheet"); }));
    EXPECT_TRUE(QmlScene::processUntil([&] { return focused() == "menuRow_onboarding"; })) << focused();
}

TEST_F(PlaylistsKeyboardTest, TheAddMenuChoosesEachFormWithTheArrowsAndReturn) {
    ASSERT_TRUE(tabTo("addPlaylistMenuButton"));
    press(Qt::Key_Return);
    auto* menu = findObject(QStringLiteral("addPlaylistMenu"));
    ASSERT_TRUE(QmlScene::processUntil([menu] { return menu->property("opened").toBool(); }));
    // Both themes are photographed while the menu is open, before Escape closes it.
    pictures(QStringLiteral("playlists-keyboard-add-menu"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(QmlScene::processUntil([menu] { return !menu->property("visible").toBool(); }));

    // The menu's entry indices paired with the sheet each one opens: 0 the address form, 1 the
    // code form, 2 the panel form.
    const std::pair<int, const char*> entries[] = {
        {0, "addByURLSheet"}, {1, "addByCodeSheet"}, {2, "addByXtreamCodesSheet"}};
    for (const auto& [entry, sheet] : entries) {
        SCOPED_TRACE(sheet);
        ASSERT_TRUE(chooseAddEntry(entry));
        ASSERT_TRUE(QmlScene::processUntil([&] { return visible(QString::fromLatin1(sheet)); }));
        EXPECT_TRUE(QmlScene::processUntil([&] { return focused() == "nameField"; }))
            << "the form opens on its first field";
        press(Qt::Key_Escape);
        ASSERT_TRUE(QmlScene::processUntil([&] { return !visible(QString::fromLatin1(sheet)); }));
    }
}

// A failed import's banner sits between the toolbar and the list: its dismiss button comes between
// them in the Tab order too.
TEST_F(PlaylistsKeyboardTest, TheFailureBannerIsDismissedWithTheKeys) {
    // Every request answers 404, so the code import made below fails and raises the banner.
    server.setFallback(ScriptedAnswer::json(404, R"({"error":"no such share"})"));
    ASSERT_TRUE(chooseAddEntry(1));
    ASSERT_TRUE(QmlScene::processUntil([&] { return focused() == "nameField"; }));
    typeKeys(QStringLiteral("Shared"));
    // Return in a field whose return key is "next" moves to the next field, so each text lands in
    // its own field.
    press(Qt::Key_Return);
    typeKeys(QStringLiteral("abc"));
    press(Qt::Key_Return);
    typeKeys(QStringLiteral("pw"));
    // Two Tabs from the password field pass Cancel and reach Done, following the code form's tab
    // order.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), "formDone");
    press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("failureBanner"); }));

    ASSERT_TRUE(tabTo("settingsButton"));
    // From the gear, Tab reaches the banner's dismiss button before the list, matching where the
    // banner sits on screen.
    EXPECT_EQ(walk(true, 2), (std::vector<std::string>{"dismissFailure", "playlistList"}));
    pressBack();
    ASSERT_EQ(focused(), "dismissFailure");
    EXPECT_TRUE(frameShown(find(QStringLiteral("dismissFailure"))));
    press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::processUntil([&] { return !visible("failureBanner"); }));
}

// The share password dialog: from its field through its buttons in the order shown, and Return in
// the field shares.
TEST_F(PlaylistsKeyboardTest, TheSharePasswordDialogGoesByTabAndSharesWithReturn) {
    // Entry 2 of the stored row's menu is Share.
    ASSERT_TRUE(chooseStoredRowEntry(2)) << "Share";
    auto* dialog = findObject(QStringLiteral("shareDialog"));
    ASSERT_TRUE(QmlScene::processUntil(
        [&] { return dialog->property("opened").toBool() && focused() == "alertField"; }));
    auto* cancel = find(QStringLiteral("alertReject"));
    auto* ok = find(QStringLiteral("alertAccept"));
    ASSERT_TRUE(cancel && ok);
    // Cancel lies to the left of Ok, and the Tab order follows that layout: field, Cancel, Ok, and
    // back to the field.
    ASSERT_LT(cancel->mapToScene({0, 0}).x(), ok->mapToScene({0, 0}).x()) << "Cancel, then Ok";
    EXPECT_EQ(walk(true, 3), (std::vector<std::string>{"alertReject", "alertAccept", "alertField"}));
    EXPECT_EQ(walk(false, 3), (std::vector<std::string>{"alertAccept", "alertReject", "alertField"}));

    typeKeys(QStringLiteral("pw"));
    // Every request now gets a 500. The test only checks that Return in the field accepts the
    // dialog, keeps the password and starts a request, not how the share ends.
    server.setFallback(ScriptedAnswer::json(500, "{}"));
    press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::processUntil([&] { return !dialog->property("visible").toBool(); }));
    EXPECT_EQ(viewModel->sharingPassword(), QStringLiteral("pw"));
    EXPECT_TRUE(QmlScene::processUntil([&] { return server.requestCount() >= 1; })) << "the share started";
}

// The share's result opens on its one button, marked, which Return presses.
TEST_F(PlaylistsKeyboardTest, TheShareResultOpensOnItsButtonWhichReturnCloses) {
    // The two queued answers are consumed in order: the playlist body first, then the JSON that
    // supplies the ticket code.
    ASSERT_TRUE(chooseStoredRowEntry(2)) << "Share";
    ASSERT_TRUE(QmlScene::processUntil([&] { return focused() == "alertField"; }));
    server.enqueue(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl"));
    server.enqueue(ScriptedAnswer::json(200, R"({"ticketId":"7KQ2-M9"})"));
    typeKeys(QStringLiteral("pw"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("shareResult"); }));
    auto* close = find(QStringLiteral("shareResultClose"));
    // The result dialog puts the keys on its single button as it opens, and the button shows its
    // frame.
    ASSERT_TRUE(QmlScene::processUntil([&] { return focused() == "shareResultClose"; })) << focused();
    EXPECT_TRUE(frameShown(close));
    press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::processUntil([&] { return !visible("shareResult"); }));
}

// The add menu over the list: its entries stand on a card of the menu's own colour, in the dark
// theme as in the light one.
TEST_F(PlaylistsKeyboardTest, TheAddMenuOpensOnACardOverTheList) {
    // The same check runs under each theme. The menu is closed at the end of every pass, so the
    // next pass opens it again from "+".
    for (const auto* theme : {"Light", "Dark"}) {
        SCOPED_TRACE(theme);
        setTheme(theme);
        ASSERT_TRUE(tabTo("addPlaylistMenuButton"));
        press(Qt::Key_Return);
        auto* menu = findObject(QStringLiteral("addPlaylistMenu"));
        ASSERT_TRUE(QmlScene::processUntil([menu] { return menu->property("opened").toBool(); }));
        auto* card = menu->property("background").value<QQuickItem*>();
        ASSERT_TRUE(card);
        // Below the last entry, in the menu's padding.
        const auto point = card->mapToScene(QPointF(card->width() / 2, card->height() - 4)).toPoint();
        // The grabbed pixel must equal the card's colour exactly; the colour name is printed on
        // mismatch.
        const auto shown = app->window()->grabWindow().pixelColor(point);
        EXPECT_EQ(shown, card->property("color").value<QColor>()) << shown.name().toStdString();
        press(Qt::Key_Escape);
        ASSERT_TRUE(QmlScene::processUntil([menu] { return !menu->property("visible").toBool(); }));
    }
}

// A form opened by the keys: its label for test names, how to open it, its sheet, and the focus
// stops Tab visits from the first field until it returns to that field.
struct KeyFormCase {
    const char* label;
    // The add menu's entry that opens the form; -1: the row's Edit.
    int entry;
    const char* sheet;
    // Where Tab goes from the first field, in turn, back to the first field.
    std::vector<std::string> tabOrder;
};

// The edit case uses -1, so it opens through entry 0 of the stored row's menu instead of the add
// menu. Each tab order ends on nameField, where it began.
const KeyFormCase keyFormCases[] = {
    {"address", 0, "addByURLSheet", {"urlField", "formCancel", "formDone", "nameField"}},
    {"code", 1, "addByCodeSheet", {"codeField", "passwordField", "formCancel", "formDone", "nameField"}},
    {"panel",
     2,
     "addByXtreamCodesSheet",
     {"baseURLField", "usernameField", "passwordField", "formCancel", "formDone", "nameField"}},
    {"edit", -1, "editSheet", {"urlField", "formCancel", "formDone", "nameField"}},
};

// Prints a case by its label in gtest output.
void PrintTo(const KeyFormCase& form, std::ostream* out) {
    *out << form.label;
}

class PlaylistFormKeysTest : public PlaylistsKeyboardTest, public ::testing::WithParamInterface<KeyFormCase> {
protected:
    // Opens the form with the keys; answers the form.
    QQuickItem* openForm() {
        // A non-negative entry goes through the add menu; -1 goes through the stored row's Edit.
        if (GetParam().entry >= 0) {
            if (!chooseAddEntry(GetParam().entry)) {
                return nullptr;
            }
        } else if (!chooseStoredRowEntry(0)) {
            return nullptr;
        }
        auto* sheet = findObject(QString::fromLatin1(GetParam().sheet));
        // The form counts as open only when the sheet reports opened and the keys are on
        // nameField. Otherwise null is returned, and the tests assert against it.
        if (!sheet || !QmlScene::processUntil(
                          [&] { return sheet->property("opened").toBool() && focused() == "nameField"; })) {
            return nullptr;
        }
        return sheet->property("item").value<QQuickItem*>();
    }
};

TEST_P(PlaylistFormKeysTest, TabAndShiftTabGoThroughEveryFieldAndButtonInTheirOrder) {
    ASSERT_TRUE(openForm());
    const auto& order = GetParam().tabOrder;
    EXPECT_EQ(walk(true, order.size()), order);
    // Shift+Tab visits the same stops backwards and ends on nameField. For the address form,
    // forward gives urlField, formCancel, formDone, nameField, so backward must give formDone,
    // formCancel, urlField, nameField.
    auto reverse = std::vector<std::string>(order.rbegin() + 1, order.rend());
    reverse.push_back(order.back());
    EXPECT_EQ(walk(false, order.size()), reverse);
}

TEST_P(PlaylistFormKeysTest, TheButtonsShowTheirFrameAndCancelClosesWithReturn) {
    auto* form = openForm();
    ASSERT_TRUE(form);
    pictures(QStringLiteral("form-keyboard-field-") + QString::fromLatin1(GetParam().label));
    // Tab moves to Done and shows its frame; Shift+Tab then moves back to Cancel, which shows its
    // frame as well.
    ASSERT_TRUE(tabTo("formDone"));
    EXPECT_TRUE(frameShown(findIn(form, QStringLiteral("formDone"))));
    pictures(QStringLiteral("form-keyboard-done-") + QString::fromLatin1(GetParam().label));
    pressBack();
    ASSERT_EQ(focused(), "formCancel");
    EXPECT_TRUE(frameShown(findIn(form, QStringLiteral("formCancel"))));
    QSignalSpy completions(form, SIGNAL(completion(QVariant)));
    // Return on Cancel closes the sheet without a completion. The keys go back to the list for
    // Edit and to "+" for the add forms.
    press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::processUntil([&] { return !visible(QString::fromLatin1(GetParam().sheet)); }));
    EXPECT_EQ(completions.count(), 0);
    EXPECT_TRUE(QmlScene::processUntil([&] {
        return focused() == (GetParam().entry < 0 ? "playlistList" : "addPlaylistMenuButton");
    })) << focused();
    EXPECT_TRUE(QmlScene::processUntil([&] { return marksTheKeys(); }));
}

// Typed in with the keys: Return in a field with the next return key moves on and in the last field
// does nothing; Done, reached with Tab, hands the playlist over once.
TEST_P(PlaylistFormKeysTest, TheFieldsAreFilledByKeysAndDoneHandsThePlaylistOverOnce) {
    server.setFallback(ScriptedAnswer::bytes(200, threeChannels, "audio/x-mpegurl"));
    auto* form = openForm();
    ASSERT_TRUE(form);
    QSignalSpy completions(form, SIGNAL(completion(QVariant)));
    // The fields are nameField followed by every entry of the tab order whose name contains
    // "Field". For the panel form this gives nameField, baseURLField, usernameField and
    // passwordField.
    std::vector<std::string> fields{"nameField"};
    for (const auto& name : GetParam().tabOrder) {
        if (name.find("Field") != std::string::npos && name != "nameField") {
            fields.push_back(name);
        }
    }
    for (std::size_t index = 0; index < fields.size(); ++index) {
        ASSERT_EQ(focused(), fields[index]);
        auto* field = findIn(form, QString::fromStdString(fields[index]));
        // Each field is cleared before typing, since the edit form opens with the stored
        // playlist's values already filled in.
        field->setProperty("text", QString());
        QString text = QStringLiteral("Keys");
        // Address fields get absolute URLs on the server; every other field gets "Keys", which
        // also becomes the playlist's name.
        if (fields[index] == "urlField") {
            text = QString::fromStdString(server.url("/keys.m3u"));
        } else if (fields[index] == "baseURLField") {
            text = QString::fromStdString(server.baseUrl());
        }
        typeKeys(text);
        EXPECT_EQ(field->property("text").toString(), text) << fields[index];
        // Return is pressed between fields to move on, but not after the last one. The Return
        // after the loop then tests the last field alone.
        if (index + 1 < fields.size()) {
            press(Qt::Key_Return);
        }
    }
    press(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(completions.count(), 0) << "no field hands anything over";
    EXPECT_TRUE(visible(QString::fromLatin1(GetParam().sheet)));
    EXPECT_EQ(focused(), fields.back()) << "Return in the last field does nothing";
    // Two Tabs from the last field pass Cancel and reach Done, as every tab order in the cases
    // lists them.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), "formDone");
    // Enter on the keypad as Return; a second one while the sheet closes changes nothing.
    QTest::keyClick(app->window(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(app->window(), Qt::Key_Return);
    // Keypad Enter and the Return that follows count as one hand-over: the spy must see exactly
    // one completion.
    ASSERT_TRUE(QmlScene::processUntil([&] { return !visible(QString::fromLatin1(GetParam().sheet)); }));
    EXPECT_EQ(completions.count(), 1);
    // The keys are back on what opened the menu that opened the form, with its mark.
    EXPECT_TRUE(QmlScene::processUntil([&] {
        return focused() == (GetParam().entry < 0 ? "playlistList" : "addPlaylistMenuButton");
    })) << focused();
    EXPECT_TRUE(QmlScene::processUntil([&] { return marksTheKeys(); }));
    // Edit replaces the one stored playlist, so the count stays 1; an add form makes it 2. In both
    // cases a row named "Keys" must appear.
    EXPECT_TRUE(QmlScene::processUntil([&] {
        return viewModel->playlists()->count() == (GetParam().entry < 0 ? 1 : 2) &&
               find(QStringLiteral("playlistRow_Keys"));
    }));
}

// Return on Done does what a click does: an address that is not a web address keeps the form open.
TEST_F(PlaylistsKeyboardTest, DoneByKeysKeepsAnInvalidAddressWithAMessage) {
    // Entry 0 is the address form. Return from the name field moves to the address, and two Tabs
    // reach Done, as in the address form's tab order.
    ASSERT_TRUE(chooseAddEntry(0));
    ASSERT_TRUE(QmlScene::processUntil([&] { return focused() == "nameField"; }));
    typeKeys(QStringLiteral("Home"));
    press(Qt::Key_Return);
    typeKeys(QStringLiteral("home.m3u"));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), "formDone");
    // Return on Done must keep the form open with its message and send nothing to the server, just
    // as the click does.
    press(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(visible("addByURLSheet"));
    EXPECT_TRUE(visible("formMessage"));
    EXPECT_EQ(server.requestCount(), 0u);
}

// Each instance is named after its label, such as "address" or "edit".
INSTANTIATE_TEST_SUITE_P(Forms, PlaylistFormKeysTest, ::testing::ValuesIn(keyFormCases),
                         [](const auto& info) { return std::string(info.param.label); });

// One row state: whether the playlist is locked, and whether it is being processed.
struct RowCase {
    bool locked;
    bool processing;
};

// This fixture has no app window; each case loads a single row view into its own small scene.
class PlaylistListItemViewTest : public ::testing::TestWithParam<RowCase> {};

// The row's name text contains markup; it must be shown literally, with the text format set to
// plain text.
TEST_P(PlaylistListItemViewTest, ShowsTheLockAndTheIndicatorOnlyWhenAsked) {
    testsupport::application();
    // A 360 by 80 scene, matching the width the QML gives the row.
    QmlScene scene({}, {360, 80});
    // %1 and %2 become the QML literals true or false for isLocked and isProcessing.
    const auto qml = QStringLiteral("import QtQuick\nimport Taloven\nPlaylistListItemView { width: 360; "
                                    "name: \"<b>Not bold</b>\"; statusLine: \"Downloading\"; isLocked: %1; "
                                    "isProcessing: %2 }")
                         .arg(GetParam().locked ? "true" : "false", GetParam().processing ? "true" : "false");
    ASSERT_TRUE(scene.load(qml));
    auto* name = scene.find(QStringLiteral("playlistName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("<b>Not bold</b>"));
    EXPECT_EQ(name->property("textFormat").toInt(), Qt::PlainText);
    // The lock and the progress indicator are each visible exactly when their case asks for them.
    EXPECT_EQ(scene.find(QStringLiteral("playlistLock"))->isVisible(), GetParam().locked);
    EXPECT_EQ(scene.find(QStringLiteral("playlistProgress"))->isVisible(), GetParam().processing);
    // The name stays at the leading edge; lock and indicator at the trailing one.
    EXPECT_LT(name->mapToScene({0, 0}).x(), 8);
    if (GetParam().locked && GetParam().processing) {
        EXPECT_LT(scene.find(QStringLiteral("playlistLock"))->mapToScene({0, 0}).x(),
                  scene.find(QStringLiteral("playlistProgress"))->mapToScene({0, 0}).x());
    }
}

// All four combinations of locked and processing. Instances are named by joining the two words,
// such as "LockedIdle" or "UnlockedProcessing".
INSTANTIATE_TEST_SUITE_P(Cases, PlaylistListItemViewTest,
                         ::testing::Values(RowCase{false, false}, RowCase{true, false}, RowCase{false, true},
                                           RowCase{true, true}),
                         [](const auto& info) {
                             return std::string(info.param.locked ? "Locked" : "Unlocked") +
                                    (info.param.processing ? "Processing" : "Idle");
                         });

} // namespace
