#include "PlayerTestChannels.hpp"
#include "app/RendererDiscoverer.hpp"
#include "app/Views/Player/PlayerControlViewModel.hpp"
#include "app/Views/Player/PlayerPresenter.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "platform/media/ScriptedStreamPlayer.hpp"
#include "platform/media/StreamPlayerView.hpp"
#include "platform/media/VlcInstance.hpp"
#include "platform/media/VlcStreamPlayer.hpp"
#include "support/BuildPaths.hpp"
#include "support/FocusMarkPicture.hpp"
#include "support/FocusMarks.hpp"
#include "support/QmlScene.hpp"
#include "support/TabWalk.hpp"
#include "support/TestApplication.hpp"

#include <QDir>
#include <QQmlEngine>
#include <QTest>
#include <gtest/gtest.h>

using platform::media::PlaybackSnapshot;
using platform::media::RendererItem;
using platform::media::ScriptedStreamPlayer;
using platform::media::StreamPlayerState;
using platform::media::StreamPlayerView;
using platform::media::StreamTrack;
using platform::media::VlcInstance;
using testsupport::QmlScene;

namespace {

// The player presented as a screen presents it: a channel handed to PlayerPresenter plays full
// screen in the cover, with real libVLC on the committed fixture.
class PlayerCoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::application();
        vlc = VlcInstance::shared({QStringLiteral("--aout=dummy")});
        scene = std::make_unique<QmlScene>(AppStores{}, QSize(640, 360));
        ASSERT_TRUE(scene->load(QStringLiteral("import QtQuick\nimport Taloven\nItem { PlayerCover {} }")));
        presenter = scene->engine().singletonInstance<PlayerPresenter*>(
            qmlTypeId("Taloven", 1, 0, "PlayerPresenter"));
        ASSERT_NE(presenter, nullptr);
    }
    void TearDown() override {
        scene.reset();
        vlc->waitForQueuedJobs();
    }

    // The cover's player, in the window's overlay.
    QQuickItem* playerView() const {
        return findItem(scene->window().contentItem(), QStringLiteral("playerView"));
    }
    PlayerViewModel* playerModel() const {
        auto* view = playerView();
        return view ? view->findChild<PlayerViewModel*>() : nullptr;
    }
    PlayerControlViewModel* overlayModel() const {
        auto* view = playerView();
        return view ? view->findChild<PlayerControlViewModel*>() : nullptr;
    }
    StreamPlayerView* video() const {
        auto* view = playerView();
        return view ? view->findChild<StreamPlayerView*>() : nullptr;
    }
    static QQuickItem* findItem(QQuickItem* item, const QString& name) {
        if (item->objectName() == name)
            return item;
        for (auto* child : item->childItems())
            if (auto* found = findItem(child, name))
                return found;
        return nullptr;
    }

    std::shared_ptr<VlcInstance> vlc;
    std::unique_ptr<QmlScene> scene;
    PlayerPresenter* presenter = nullptr;
};

Channel fixtureFilm() {
    auto channel = playertest::film(QStringLiteral("Test pattern"));
    channel.url = QUrl::fromLocalFile(testsupport::testPatternMedia()).toString();
    return channel;
}

TEST_F(PlayerCoverTest, aPresentedChannelPlaysWithPictureAndTheModalCloserClosesIt) {
    presenter->present(fixtureFilm());
    ASSERT_TRUE(QmlScene::processUntil([&] { return video() && video()->presentedFrames() >= 3; }));
    ASSERT_TRUE(QmlScene::processUntil([&] { return playerModel()->state() == StreamPlayerState::playing; }));
    const QImage shot = scene->window().grabWindow();
    int coloured = 0;
    for (int x = 0; x < 640; x += 16)
        coloured += shot.pixelColor(x, 90).saturation() > 60 ? 1 : 0;
    EXPECT_GT(coloured, 10) << "the test pattern's colour bars show";

    scene->environment().toggleModalCloser();
    EXPECT_FALSE(presenter->isPresenting());
    ASSERT_TRUE(QmlScene::processUntil([&] { return video() == nullptr; }));
}

TEST_F(PlayerCoverTest, aChannelWithoutAnAddressShowsThePlayerInItsErrorState) {
    auto channel = playertest::live();
    channel.url.clear();
    presenter->present(channel);
    ASSERT_TRUE(QmlScene::processUntil([&] { return playerModel() && playerModel()->hasState(); }));
    EXPECT_EQ(playerModel()->state(), StreamPlayerState::error);
    auto* overlay = overlayModel();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->playPauseSymbol(), QStringLiteral("play.fill"));
    EXPECT_TRUE(presenter->isPresenting());
}

TEST_F(PlayerCoverTest, theCloseButtonClosesThePlayer) {
    presenter->present(playertest::live());
    ASSERT_TRUE(QmlScene::processUntil([&] { return playerModel() != nullptr; }));
    auto* overlay = overlayModel();
    ASSERT_NE(overlay, nullptr);
    overlay->close();
    EXPECT_FALSE(presenter->isPresenting());
}

TEST_F(PlayerCoverTest, escapeClosesThePlayerAlsoWhileTheControlsAreHidden) {
    presenter->present(playertest::live());
    ASSERT_TRUE(QmlScene::processUntil([&] { return playerModel() != nullptr; }));
    scene->window().requestActivate();
    playerModel()->toggleControls();
    ASSERT_TRUE(playerModel()->shouldHideControls());
    QTest::keyClick(&scene->window(), Qt::Key_Escape);
    EXPECT_FALSE(presenter->isPresenting());
}

TEST_F(PlayerCoverTest, presentingAnotherChannelReplacesThePlayer) {
    presenter->present(playertest::live(QStringLiteral("First")));
    ASSERT_TRUE(QmlScene::processUntil([&] { return playerModel() != nullptr; }));
    const QPointer<PlayerViewModel> first = playerModel();
    presenter->present(playertest::live(QStringLiteral("Second")));
    ASSERT_TRUE(QmlScene::processUntil([&] { return playerModel() != nullptr && playerModel() != first; }));
    EXPECT_EQ(playerModel()->channel().name, QStringLiteral("Second"));
    // The first player goes (deleted later) with its channel unchanged.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

// The player worked from the keyboard: the scripted player alone reports to it (libVLC's, failing on
// the example address, would report at a time of its own), with a renderer found and tracks listed.
class PlayerCoverKeysTest : public PlayerCoverTest {
protected:
    // What plays, and what the scripted player first reports of it.
    virtual Channel presented() const { return playertest::live(); }
    virtual PlaybackSnapshot firstSnapshot() const {
        PlaybackSnapshot snapshot;
        snapshot.subtitleTracks = {StreamTrack{-1, "Disable"}, StreamTrack{2, "English"}};
        snapshot.currentSubtitleTrack = StreamTrack{2, "English"};
        snapshot.audioTracks = {StreamTrack{1, "Track 1"}};
        return snapshot;
    }

    void SetUp() override {
        PlayerCoverTest::SetUp();
        presenter->present(presented());
        ASSERT_TRUE(QmlScene::processUntil([&] { return playerModel() != nullptr && video() != nullptr; }));
        ASSERT_TRUE(video()->player());
        video()->player()->attach(nullptr);
        scripted.attach(playerModel()->proxy());
        playerView()->findChild<RendererDiscoverer*>()->rendererDiscovererItemAdded(
            RendererItem::scripted(QStringLiteral("Living room"), 3));
        scripted.setSnapshot(firstSnapshot());
        scripted.changeState(StreamPlayerState::buffering);
        ASSERT_TRUE(QmlScene::processUntil([&] { return shows("subtitlesMenu") && shows("renderersMenu"); }));
        scene->window().requestActivate();
        ASSERT_TRUE(QmlScene::processUntil([&] { return scene->window().isActive(); }));
        // The cover has come in.
        QObject* cover = nullptr;
        for (auto* child : scene->root()->findChildren<QObject*>()) {
            if (QString::fromLatin1(child->metaObject()->className())
                    .startsWith(QStringLiteral("PlayerCover"))) {
                cover = child;
            }
        }
        ASSERT_NE(cover, nullptr);
        ASSERT_TRUE(QmlScene::processUntil([&] { return cover->property("opened").toBool(); }));
        scripted.clearCalls();
    }

    bool shows(const char* name) const {
        auto* item = scene->find(QString::fromLatin1(name));
        return item && item->isVisible();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&scene->window(), key, modifiers);
        QCoreApplication::processEvents();
    }
    // The named control (or its named ancestor) that has the keyboard focus.
    std::string focused() const {
        auto* item = scene->window().activeFocusItem();
        while (item && item->objectName().isEmpty()) {
            item = item->parentItem();
        }
        return item ? item->objectName().toStdString() : std::string();
    }
    void tabTo(const char* name) {
        for (int i = 0; i < 20 && focused() != name; ++i) {
            press(Qt::Key_Tab);
        }
        ASSERT_EQ(focused(), name);
    }
    // The focus mark drawn now inside that item (a direct child), if any.
    static QQuickItem* frameIn(QQuickItem* item) { return item ? testsupport::shownFrameOf(item) : nullptr; }
    static void keep(const QImage& picture, const char* name) {
        const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(picture.save(QDir(folder).filePath(QString::fromLatin1(name))));
        }
    }

    ScriptedStreamPlayer scripted;
};

// Hidden controls come back with Tab, which goes on to the first of them; a key that plays (Space,
// the arrows) leaves them hidden.
TEST_F(PlayerCoverKeysTest, TabBringsHiddenControlsBackOnTheirFirstControl) {
    auto* overlay = scene->find(QStringLiteral("playerControls"));
    // A tap on the overlay's background hides the controls, as the user does it.
    QTest::mouseClick(&scene->window(), Qt::LeftButton, {}, QPoint(320, 120));
    ASSERT_TRUE(QmlScene::processUntil([&] { return playerModel()->shouldHideControls(); }));
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    EXPECT_EQ(scripted.calls(), (QStringList{"jumpForward 10", "pause"}));
    EXPECT_TRUE(playerModel()->shouldHideControls());

    press(Qt::Key_Tab);
    EXPECT_FALSE(playerModel()->shouldHideControls());
    EXPECT_TRUE(overlay->isEnabled());
    EXPECT_EQ(focused(), "closeButton");
    EXPECT_TRUE(QmlScene::processUntil([&] { return overlay->opacity() == 1.0; }));
    const auto picture = scene->window().grabWindow();
    keep(picture, "player-cover-keys-close.png");
    EXPECT_TRUE(testsupport::showsFocusFrame(picture, frameIn(scene->window().activeFocusItem())));
}

// A player just opened has the keys itself, not its hidden seek bar: the first Tab goes to the close
// button, the first control, which shows its mark.
TEST_F(PlayerCoverKeysTest, TheFirstTabOfAPlayerJustOpenedReachesItsFirstControl) {
    ASSERT_FALSE(playerModel()->shouldHideControls());
    EXPECT_FALSE(shows("scrubberGroup"));
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "closeButton");
    auto* mark = frameIn(scene->window().activeFocusItem());
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(testsupport::showsFocusFrame(scene->window().grabWindow(), mark));
}

// Space presses the focused button instead of playing or pausing; the arrows jump whatever button
// has the focus, and Escape closes the player.
TEST_F(PlayerCoverKeysTest, SpacePressesTheFocusedButtonAndTheArrowsStillJump) {
    ASSERT_NO_FATAL_FAILURE(tabTo("backButton"));
    press(Qt::Key_Space);
    press(Qt::Key_Left);
    press(Qt::Key_Right);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), "playPauseButton");
    press(Qt::Key_Return);
    EXPECT_EQ(scripted.calls(),
              (QStringList{"jumpBackward 10", "jumpBackward 10", "jumpForward 10", "pause"}));
    keep(scene->window().grabWindow(), "player-cover-keys-button.png");
    press(Qt::Key_Escape);
    EXPECT_FALSE(presenter->isPresenting());
}

// Escape closes an open menu and not the player; the next Escape closes the player. A renderer is
// picked with the keys.
TEST_F(PlayerCoverKeysTest, EscapeClosesAnOpenMenuNotThePlayer) {
    for (const char* name : {"subtitlesMenu", "renderersMenu"}) {
        SCOPED_TRACE(name);
        auto* owner = scene->find(QString::fromLatin1(name));
        const bool isTrackMenu = std::string(name) != "renderersMenu";
        auto* button = owner->findChild<QQuickItem*>(
            QString::fromLatin1(isTrackMenu ? "trackMenuButton" : "renderersButton"));
        auto* menu =
            owner->findChild<QObject*>(QString::fromLatin1(isTrackMenu ? "trackMenu" : "renderersMenuList"));
        ASSERT_TRUE(button && menu);
        for (int i = 0; i < 20 && scene->window().activeFocusItem() != button; ++i) {
            press(Qt::Key_Tab);
        }
        ASSERT_EQ(scene->window().activeFocusItem(), button);
        press(Qt::Key_Return);
        ASSERT_TRUE(QmlScene::processUntil([&] { return menu->property("opened").toBool(); }));
        press(Qt::Key_Down);
        const auto picture = scene->window().grabWindow();
        keep(picture, isTrackMenu ? "player-cover-keys-menu.png" : "player-cover-keys-renderers.png");
        EXPECT_TRUE(testsupport::showsFocusFrame(picture, frameIn(scene->window().activeFocusItem())));
        press(Qt::Key_Escape);
        ASSERT_TRUE(QmlScene::processUntil([&] { return !menu->property("visible").toBool(); }));
        EXPECT_TRUE(presenter->isPresenting());
        EXPECT_EQ(scene->window().activeFocusItem(), button);
    }
    // The renderer's menu again, its first item chosen with Return.
    press(Qt::Key_Space);
    auto* list = scene->find(QStringLiteral("renderersMenu"))
                     ->findChild<QObject*>(QStringLiteral("renderersMenuList"));
    ASSERT_TRUE(QmlScene::processUntil([&] { return list->property("opened").toBool(); }));
    EXPECT_EQ(focused(), "rendererItem0");
    press(Qt::Key_Return);
    EXPECT_TRUE(scripted.calls().contains(QStringLiteral("renderer")))
        << scripted.calls().join(", ").toStdString();
    ASSERT_TRUE(QmlScene::processUntil([&] { return !list->property("visible").toBool(); }));
    press(Qt::Key_Escape);
    EXPECT_FALSE(presenter->isPresenting());
}

// A film that plays: the scripted player reports its time going on, a report every quarter of a
// second as libVLC gives them, each with a fresh snapshot.
class PlayerCoverFilmKeysTest : public PlayerCoverKeysTest {
protected:
    Channel presented() const override { return playertest::film(); }
    PlaybackSnapshot firstSnapshot() const override {
        auto snapshot = PlayerCoverKeysTest::firstSnapshot();
        snapshot.length = 600'000;
        snapshot.isSeekable = true;
        return snapshot;
    }
    void SetUp() override {
        PlayerCoverKeysTest::SetUp();
        playFor(1'000);
        ASSERT_TRUE(shows("scrubberGroup"));
        scripted.clearCalls();
    }

    void playFor(std::int64_t milliseconds) {
        for (const auto end = playedTo + milliseconds; playedTo < end;) {
            playedTo += 250;
            scripted.changeTime(playedTo);
            QCoreApplication::processEvents();
        }
    }
    // The item has the keys and its mark shows in a picture of the window.
    ::testing::AssertionResult holdsTheKeysMarked(QQuickItem* item) {
        if (scene->window().activeFocusItem() != item) {
            return ::testing::AssertionFailure() << "the keys are on " << focused();
        }
        return testsupport::showsFocusFrame(scene->window().grabWindow(), frameIn(item));
    }

    std::int64_t playedTo = 0;
};

// The seek bar takes the keys as the film's controls come on screen; from there Tab and Shift+Tab
// go round the player's stops, and the keys stay on each stop, marked, while the film plays on.
TEST_F(PlayerCoverFilmKeysTest, TabAndShiftTabGoRoundTheStopsWhileTheFilmPlays) {
    auto* scrubber = scene->find(QStringLiteral("scrubber"));
    ASSERT_EQ(scene->window().activeFocusItem(), scrubber);
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
        std::vector<std::string> names;
        const auto walk = testsupport::TabWalk::of(scene->window(), backwards, 12, [&](QQuickItem* item) {
            names.push_back(item->objectName().toStdString());
            playFor(500);
            EXPECT_TRUE(holdsTheKeysMarked(item)) << names.back();
        });
        EXPECT_TRUE(walk.cameBack);
        std::vector<std::string> expected{"closeButton",    "backButton",      "playPauseButton",
                                          "forwardButton",  "renderersButton", "trackMenuButton",
                                          "trackMenuButton"};
        if (backwards) {
            std::reverse(expected.begin(), expected.end());
        }
        EXPECT_EQ(names, expected);
    }
}

// Tab reaches the close button and the keys are still there, marked, after seconds of playback;
// Return then closes the player.
TEST_F(PlayerCoverFilmKeysTest, TheKeysStayOnTheCloseButtonWhileTheFilmPlays) {
    ASSERT_NO_FATAL_FAILURE(tabTo("closeButton"));
    auto* close = scene->window().activeFocusItem();
    playFor(5'000);
    EXPECT_TRUE(holdsTheKeysMarked(close));
    press(Qt::Key_Return);
    EXPECT_FALSE(presenter->isPresenting());
}

// A track menu opened by keys while the film plays and closed by Escape gives the keys back to its
// button, marked; the next Escape closes the player.
TEST_F(PlayerCoverFilmKeysTest, EscapeFromATrackMenuGivesTheKeysBackToItsButton) {
    auto* button = scene->find(QStringLiteral("subtitlesMenu"))
                       ->findChild<QQuickItem*>(QStringLiteral("trackMenuButton"));
    auto* menu =
        scene->find(QStringLiteral("subtitlesMenu"))->findChild<QObject*>(QStringLiteral("trackMenu"));
    ASSERT_TRUE(button && menu);
    for (int i = 0; i < 12 && scene->window().activeFocusItem() != button; ++i) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
    }
    ASSERT_EQ(scene->window().activeFocusItem(), button);
    press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::processUntil([&] { return menu->property("opened").toBool(); }));
    playFor(2'000);
    EXPECT_EQ(focused(), "trackItem2") << "the menu starts on the checked track and keeps the keys";
    press(Qt::Key_Escape);
    ASSERT_TRUE(QmlScene::processUntil([&] { return !menu->property("visible").toBool(); }));
    playFor(2'000);
    EXPECT_TRUE(holdsTheKeysMarked(button));
    EXPECT_TRUE(presenter->isPresenting());
    press(Qt::Key_Escape);
    EXPECT_FALSE(presenter->isPresenting());
}

} // namespace
