#include "app/Environment/AppEnvironment.hpp"
#include "app/Environment/DefaultServices.hpp"
#include "app/Views/Player/PlayerControlViewModel.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "platform/media/ScriptedStreamPlayer.hpp"
#include "platform/tests/support/ProcessUntil.hpp"
#include "support/FocusMarkPicture.hpp"
#include "support/FocusMarks.hpp"
#include "support/TestApplication.hpp"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <gtest/gtest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

using platform::media::PlaybackSnapshot;
using platform::media::ScriptedStreamPlayer;
using platform::media::StreamPlayerState;
using platform::media::StreamTrack;

namespace {

Channel live(const QString& name, int order) {
    Channel channel;
    channel.id = QUuid::createUuid();
    channel.name = name;
    channel.order = order;
    channel.url = QStringLiteral("http://example.invalid/") + name + QStringLiteral(".m3u8");
    channel.channelType = TVKDB::ChannelType::live;
    return channel;
}

bool processUntil(const std::function<bool()>& condition) {
    return testsupport::processUntil(condition, std::chrono::seconds(10));
}

// Keeps a picture of the window for a look, when a folder is named for them.
void keep(const QImage& picture, const char* name) {
    const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QString::fromLatin1(name))));
    }
}

bool showsText(QQuickItem* item, const QString& text) {
    if (item->property("text").toString() == text && item->isVisible()) {
        return true;
    }
    for (auto* child : item->childItems()) {
        if (showsText(child, text)) {
            return true;
        }
    }
    return false;
}

// The overlay's QML with the zapping strip and the track menus, over a player view-model fed by the
// scripted player, in an offscreen window.
class PlayerOverlayParts : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::application();
        player.setChannelValue(QVariant::fromValue(channels.front()));
        player.setModalCloser(false);
        engine = std::make_unique<QQmlEngine>();
        // The module's QML files live under qrc:/Taloven/.
        engine->addImportPath(QStringLiteral("qrc:/"));
        // The rows read the environment; without stores they show names only.
        AppEnvironment::attach(*engine, environment);
        QQmlComponent component(engine.get(),
                                QUrl(QStringLiteral("qrc:/Taloven/Views/Player/PlayerControlView.qml")));
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"player", QVariant::fromValue(&player)}})));
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window = std::make_unique<QQuickWindow>();
        window->resize(800, 600);
        root->setParentItem(window->contentItem());
        root->setSize(QSizeF(800, 600));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        scripted.attach(player.proxy());
        control = root->findChild<PlayerControlViewModel*>(QStringLiteral("playerControlViewModel"));
        ASSERT_NE(control, nullptr);
    }

    template <typename T = QQuickItem>
    T* find(const char* name) const {
        return root->findChild<T*>(QString::fromLatin1(name));
    }

    void openStrip() {
        control->setZappingChannels(channels);
        player.setShowingZappingChannels(true);
        ASSERT_TRUE(
            processUntil([&] { return find("zappingList") && find("zappingList")->property("count") == 3; }));
        // The overlay slides the strip in; drags start once it is in place.
        ASSERT_TRUE(processUntil([&] { return find("zappingStrip")->x() == 0; }));
    }

    // A horizontal mouse drag on the strip, released at the end.
    void drag(double dx) {
        auto* strip = find("zappingStripBody");
        const QPoint start = strip->mapToScene(QPointF(160, 300)).toPoint();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
        const int steps = 10;
        for (int step = 1; step <= steps; ++step) {
            QTest::mouseMove(window.get(), start + QPoint(static_cast<int>(dx * step / steps), 0), 5);
        }
        stripXWhileHeld = strip->x();
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, start + QPoint(static_cast<int>(dx), 0));
    }

    // Everything the information row can hold, with the tracks of a report.
    void showEveryControl() {
        control->setHasRenderers(true);
        control->setZappingChannels(channels);
        PlaybackSnapshot snapshot;
        snapshot.subtitleTracks = {StreamTrack{-1, "Disable"}, StreamTrack{2, "English"},
                                   StreamTrack{3, "Deutsch"}};
        snapshot.currentSubtitleTrack = StreamTrack{2, "English"};
        snapshot.audioTracks = {StreamTrack{1, "Track 1"}, StreamTrack{4, "Track 2"}};
        snapshot.currentAudioTrack = StreamTrack{1, "Track 1"};
        scripted.setSnapshot(snapshot);
        scripted.changeState(StreamPlayerState::buffering);
        QCoreApplication::processEvents();
        window->requestActivate();
        ASSERT_TRUE(processUntil([&] { return window->isActive(); }));
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.get(), key, modifiers);
        QCoreApplication::processEvents();
    }

    // The control with the keyboard focus: its object name, a track menu's button with its menu's
    // ("subtitlesMenu.trackMenuButton"), a menu's item as "menu:" and the item's name.
    std::string focused() const {
        auto* item = window->activeFocusItem();
        while (item && item->objectName().isEmpty()) {
            item = item->parentItem();
        }
        if (!item) {
            return {};
        }
        auto name = item->objectName().toStdString();
        if (name == "trackMenuButton") {
            name = item->parentItem()->objectName().toStdString() + "." + name;
        }
        return name;
    }

    // The focus mark drawn now inside that item (a direct child), if any.
    static QQuickItem* frameIn(QQuickItem* item) { return item ? testsupport::shownFrameOf(item) : nullptr; }

    DefaultServices defaults{[](std::string_view) {
        return std::optional<std::string>{};
    }};
    AppEnvironment environment{defaults, AppStores{}};
    QList<Channel> channels{live("ABC News", 1), live("Sport", 2), live("Cartoon", 3)};
    PlayerViewModel player;
    ScriptedStreamPlayer scripted;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;
    PlayerControlViewModel* control = nullptr;
    double stripXWhileHeld = 0;
};

TEST_F(PlayerOverlayParts, StripListsTheSectionAndATapPlaysThatChannelAndClosesIt) {
    openStrip();
    auto* list = find("zappingList");
    QQuickItem* row = nullptr;
    ASSERT_TRUE(processUntil([&] {
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, 1));
        return row != nullptr;
    }));
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      row->mapToScene(QPointF(20, row->height() / 2)).toPoint());

    EXPECT_TRUE(processUntil([&] { return player.channel().name == QStringLiteral("Sport"); }));
    EXPECT_FALSE(player.showingZappingChannels());
    // The new channel plays through the proxy; no resume is armed again.
    EXPECT_TRUE(scripted.calls().contains(QStringLiteral("switchMedia ") + channels.at(1).url));
}

TEST_F(PlayerOverlayParts, DragToTheTrailingSideStopsAt50AndSpringsBack) {
    openStrip();
    drag(200);
    EXPECT_EQ(stripXWhileHeld, 50);
    EXPECT_TRUE(player.showingZappingChannels());
    EXPECT_TRUE(processUntil([&] { return find("zappingStripBody")->x() == 0; }));
}

TEST_F(PlayerOverlayParts, DragLeftByHalfTheWidthKeepsTheStripMoreClosesIt) {
    openStrip();
    drag(-160);
    EXPECT_TRUE(player.showingZappingChannels());
    drag(-200);
    EXPECT_FALSE(player.showingZappingChannels());
}

TEST_F(PlayerOverlayParts, DragShorterThanTenPointsDoesNotMoveTheStrip) {
    openStrip();
    drag(8);
    EXPECT_EQ(stripXWhileHeld, 0);
    EXPECT_TRUE(player.showingZappingChannels());
}

TEST_F(PlayerOverlayParts, TrackMenusListTheReportedTracksCheckTheCurrentOneAndSelect) {
    PlaybackSnapshot snapshot;
    snapshot.subtitleTracks = {StreamTrack{-1, "Disable"}, StreamTrack{2, "English"},
                               StreamTrack{3, "Deutsch"}};
    snapshot.currentSubtitleTrack = StreamTrack{2, "English"};
    snapshot.audioTracks = {StreamTrack{1, "Track 1"}, StreamTrack{4, "Track 2"}};
    snapshot.currentAudioTrack = StreamTrack{4, "Track 2"};
    scripted.setSnapshot(snapshot);
    scripted.changeState(StreamPlayerState::buffering);

    auto* subtitles = find("subtitlesMenu");
    ASSERT_NE(subtitles, nullptr);
    ASSERT_TRUE(processUntil([&] { return subtitles->isVisible(); }));
    auto* menu = subtitles->findChild<QObject*>(QStringLiteral("trackMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(processUntil([&] { return menu->property("count").toInt() == 3; }));

    QQuickItem* english = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, english), Q_ARG(int, 1));
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->property("text").toString(), QStringLiteral("English"));
    EXPECT_TRUE(english->property("isChecked").toBool());
    QQuickItem* deutsch = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, deutsch), Q_ARG(int, 2));
    EXPECT_FALSE(deutsch->property("isChecked").toBool());

    QMetaObject::invokeMethod(deutsch, "triggered");
    EXPECT_EQ(scripted.calls().filter(QStringLiteral("subtitle")), QStringList{"subtitle 3"});

    auto* audio = find("audioTracksMenu");
    ASSERT_NE(audio, nullptr);
    auto* audioMenu = audio->findChild<QObject*>(QStringLiteral("trackMenu"));
    ASSERT_TRUE(processUntil([&] { return audioMenu->property("count").toInt() == 2; }));
    QQuickItem* second = nullptr;
    QMetaObject::invokeMethod(audioMenu, "itemAt", Q_RETURN_ARG(QQuickItem*, second), Q_ARG(int, 1));
    EXPECT_TRUE(second->property("isChecked").toBool());
    QMetaObject::invokeMethod(second, "triggered");
    EXPECT_EQ(scripted.calls().filter(QStringLiteral("audio")), QStringList{"audio 4"});
}

TEST_F(PlayerOverlayParts, WithoutTracksTheMenusAreHidden) {
    scripted.setSnapshot(PlaybackSnapshot{});
    scripted.changeState(StreamPlayerState::buffering);
    QCoreApplication::processEvents();
    EXPECT_FALSE(find("subtitlesMenu")->isVisible());
    EXPECT_FALSE(find("audioTracksMenu")->isVisible());
}

// Everything the information row can hold: a live channel and programme with 200-character names,
// renderers, both track menus and the zapping button.
TEST_F(PlayerOverlayParts, ALongTitleLeavesEveryControlOfTheInformationRowInTheWindow) {
    const QString longName = QString(QStringLiteral("Channel ")).repeated(25);
    ASSERT_EQ(longName.size(), 200);
    player.setChannel(live(longName, 9));
    Programme programme;
    programme.title = QString(QStringLiteral("Programme ")).repeated(20);
    control->setCurrentProgramme(programme);
    control->setHasRenderers(true);
    control->setZappingChannels(channels);
    PlaybackSnapshot snapshot;
    snapshot.subtitleTracks = {StreamTrack{-1, "Disable"}, StreamTrack{2, "English"}};
    snapshot.audioTracks = {StreamTrack{1, "Track 1"}, StreamTrack{4, "Track 2"}};
    scripted.setSnapshot(snapshot);
    scripted.changeState(StreamPlayerState::buffering);
    QCoreApplication::processEvents();

    auto* title = find("informationTitle");
    auto* caption = find("informationCaption");
    ASSERT_TRUE(title->isVisible());
    ASSERT_TRUE(caption->isVisible());
    EXPECT_EQ(title->property("text").toString(), longName);
    // The lines take the room the controls leave and elide.
    EXPECT_TRUE(title->property("truncated").toBool());
    EXPECT_TRUE(caption->property("truncated").toBool());

    const QRectF window(0, 0, 800, 600);
    auto* row = find("informationRow");
    ASSERT_NE(row, nullptr);
    const QStringList controls{"liveBadge", "renderersMenu", "audioTracksMenu", "subtitlesMenu",
                               "zappingButton"};
    for (const auto& name : controls) {
        auto* part = root->findChild<QQuickItem*>(name);
        ASSERT_NE(part, nullptr) << name.toStdString();
        EXPECT_TRUE(row->isAncestorOf(part)) << name.toStdString();
        EXPECT_TRUE(part->isVisible()) << name.toStdString();
        const QRectF inScene = part->mapRectToScene(QRectF(0, 0, part->width(), part->height()));
        EXPECT_TRUE(window.contains(inScene))
            << name.toStdString() << " at " << inScene.x() << ", " << inScene.right();
        EXPECT_GT(part->width(), 0) << name.toStdString();
    }
    // The lines end before the first control.
    const auto* badge = find("liveBadge");
    EXPECT_LE(title->mapRectToScene(QRectF(0, 0, title->width(), 1)).right(), badge->mapToScene({0, 0}).x());
}

// The transparent transport row takes no input while the strip shows: a click where a button sits
// reaches the background, which toggles the controls. Wide enough that the strip covers none of them.
TEST_F(PlayerOverlayParts, WhileTheStripShowsAClickOnTheTransportRowReachesTheBackground) {
    window->resize(1200, 600);
    root->setSize(QSizeF(1200, 600));
    openStrip();
    for (const char* name : {"backButton", "playPauseButton", "forwardButton"}) {
        QSignalSpy tapped(root.get(), SIGNAL(tapped()));
        auto* button = find(name);
        const QPoint centre =
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre);
        EXPECT_TRUE(processUntil([&] { return tapped.count() == 1; })) << name;
        EXPECT_TRUE(scripted.calls().isEmpty()) << name << ": " << scripted.calls().join(", ").toStdString();
    }
    // Closed again, the row answers.
    player.setShowingZappingChannels(false);
    auto* play = find("playPauseButton");
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      play->mapToScene(QPointF(play->width() / 2, play->height() / 2)).toPoint());
    EXPECT_EQ(scripted.calls().join(QStringLiteral(", ")).toStdString(), "play");
}

// The zapping button and the two track menus grow under the pointer; the other controls do not.
// Each control is hovered while the zapping button, just left, shrinks back over the same animation
// time; one that grew shrinks back once the pointer leaves it.
TEST_F(PlayerOverlayParts, TheZappingButtonAndTheTrackMenusScaleOnHover) {
    control->setHasRenderers(true);
    control->setZappingChannels(channels);
    PlaybackSnapshot snapshot;
    snapshot.subtitleTracks = {StreamTrack{2, "English"}};
    snapshot.audioTracks = {StreamTrack{1, "Track 1"}};
    scripted.setSnapshot(snapshot);
    scripted.changeState(StreamPlayerState::buffering);
    // The row lays out its new menus before the pointer aims at the controls' places.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(window.get()));

    auto* zapping = find("zappingButton");
    ASSERT_TRUE(zapping->isVisible());
    const auto centreOf = [](QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    };
    const auto scaleOf = [](QQuickItem* item) {
        auto* content = item->property("contentItem").value<QQuickItem*>();
        return item->scale() * (content ? content->scale() : 1.0);
    };
    struct Control {
        const char* parent;
        const char* name;
        double hoveredScale;
    };
    const Control others[] = {{nullptr, "closeButton", 1.0},
                              {nullptr, "backButton", 1.0},
                              {nullptr, "playPauseButton", 1.0},
                              {nullptr, "forwardButton", 1.0},
                              {"audioTracksMenu", "trackMenuButton", 1.5},
                              {"subtitlesMenu", "trackMenuButton", 1.5},
                              {nullptr, "renderersButton", 1.0}};
    for (const auto& other : others) {
        auto* owner = other.parent ? find(other.parent) : root.get();
        auto* button = owner->findChild<QQuickItem*>(QString::fromLatin1(other.name));
        ASSERT_NE(button, nullptr) << other.name;
        QTest::mouseMove(window.get(), centreOf(zapping));
        ASSERT_TRUE(processUntil([&] { return zapping->scale() == 1.5; })) << other.name;
        QTest::mouseMove(window.get(), centreOf(button));
        // The cast button takes no hover at all.
        if (button->property("hoverEnabled").toBool()) {
            ASSERT_TRUE(processUntil([&] { return button->property("hovered").toBool(); })) << other.name;
        }
        ASSERT_TRUE(processUntil([&] { return zapping->scale() == 1.0; })) << other.name;
        EXPECT_TRUE(processUntil([&] { return scaleOf(button) == other.hoveredScale; }))
            << other.name << " at " << scaleOf(button);
        QTest::mouseMove(window.get(), centreOf(zapping));
        EXPECT_TRUE(processUntil([&] { return scaleOf(button) == 1.0; })) << other.name;
    }
}

// Tab goes through every control of the overlay in the order of the screen, top to bottom and
// leading to trailing, and round again; Shift+Tab the other way. Each stop shows its mark, whole.
TEST_F(PlayerOverlayParts, TabAndShiftTabReachEveryControlInTheOrderOfTheScreen) {
    ASSERT_NO_FATAL_FAILURE(showEveryControl());
    const struct {
        const char* name;
        bool stripOpen;
        std::vector<std::string> stops;
    } cases[] = {
        {"a live channel",
         false,
         {"closeButton", "backButton", "playPauseButton", "forwardButton", "renderersButton",
          "audioTracksMenu.trackMenuButton", "subtitlesMenu.trackMenuButton", "zappingButton"}},
        // The strip covers the close button and the transport row is out of use; the strip comes
        // after the button that opens it.
        {"the zapping strip open",
         true,
         {"renderersButton", "audioTracksMenu.trackMenuButton", "subtitlesMenu.trackMenuButton",
          "zappingButton", "zappingList"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stripOpen) {
            ASSERT_NO_FATAL_FAILURE(openStrip());
        }
        for (int i = 0; i < 20 && focused() != c.stops.front(); ++i) {
            press(Qt::Key_Tab);
        }
        ASSERT_EQ(focused(), c.stops.front());
        std::vector<std::string> forward{focused()};
        for (size_t i = 1; i <= c.stops.size(); ++i) {
            press(Qt::Key_Tab);
            forward.push_back(focused());
            // The list's current row has the focus and the mark.
            auto* frame = frameIn(window->activeFocusItem());
            const auto picture = window->grabWindow();
            EXPECT_TRUE(testsupport::showsFocusFrame(picture, frame)) << focused();
            if (!c.stripOpen && focused() == "playPauseButton") {
                keep(picture, "player-keys-play.png");
            }
            if (c.stripOpen && focused() == "zappingList") {
                keep(picture, "player-keys-zapping.png");
            }
        }
        auto expected = c.stops;
        expected.push_back(c.stops.front());
        EXPECT_EQ(forward, expected);

        std::vector<std::string> backward{focused()};
        for (size_t i = 1; i <= c.stops.size(); ++i) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            backward.push_back(focused());
        }
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(backward, expected);
    }
}

// A track menu with the keyboard: Return or Space opens it on its checked track, so that Return at
// once keeps it; Up and Down move, Return chooses (the player is told) and the focus is back on the
// menu's button; Escape closes the menu alone. The report checks English and Track 1.
TEST_F(PlayerOverlayParts, ATrackIsChosenFromItsMenuWithTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(showEveryControl());
    const struct {
        const char* menu;
        Qt::Key opens;
        std::string opensOn;
        std::vector<Qt::Key> moves;
        std::string item;
        const char* call;
    } cases[] = {
        {"subtitlesMenu", Qt::Key_Return, "trackItem2", {}, "trackItem2", "subtitle 2"},
        {"subtitlesMenu", Qt::Key_Return, "trackItem2", {Qt::Key_Down}, "trackItem3", "subtitle 3"},
        {"subtitlesMenu",
         Qt::Key_Space,
         "trackItem2",
         {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up},
         "trackItem2",
         "subtitle 2"},
        {"audioTracksMenu", Qt::Key_Return, "trackItem1", {Qt::Key_Down}, "trackItem4", "audio 4"},
        {"audioTracksMenu", Qt::Key_Space, "trackItem1", {}, "trackItem1", "audio 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " " + c.call);
        const auto button = std::string(c.menu) + ".trackMenuButton";
        for (int i = 0; i < 20 && focused() != button; ++i) {
            press(Qt::Key_Tab);
        }
        ASSERT_EQ(focused(), button);
        auto* menu = find(c.menu)->findChild<QObject*>(QStringLiteral("trackMenu"));
        ASSERT_NE(menu, nullptr);
        scripted.clearCalls();
        press(c.opens);
        ASSERT_TRUE(processUntil([&] { return menu->property("opened").toBool(); }));
        EXPECT_EQ(focused(), c.opensOn);
        // The row sits at the bottom: the list opens above its symbol, whole inside the window.
        {
            auto* card = menu->property("contentItem").value<QQuickItem*>();
            auto* symbol = find(c.menu)->findChild<QQuickItem*>(QStringLiteral("trackMenuButton"));
            const auto cardArea = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
            EXPECT_LE(cardArea.bottom(), symbol->mapToScene(QPointF(0, 0)).y());
            EXPECT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(cardArea));
        }
        for (const auto key : c.moves) {
            press(key);
        }
        EXPECT_EQ(focused(), c.item);
        if (c.opens == Qt::Key_Return && std::string(c.menu) == "subtitlesMenu") {
            keep(window->grabWindow(), "player-keys-menu.png");
        }
        press(Qt::Key_Return);
        EXPECT_EQ(scripted.calls(), QStringList{QString::fromLatin1(c.call)});
        ASSERT_TRUE(processUntil([&] { return !menu->property("visible").toBool(); }));
        EXPECT_EQ(focused(), button);
        EXPECT_NE(frameIn(window->activeFocusItem()), nullptr);

        // Opened again and left with Escape: nothing chosen, the menu alone closes.
        press(c.opens);
        ASSERT_TRUE(processUntil([&] { return menu->property("opened").toBool(); }));
        press(Qt::Key_Escape);
        ASSERT_TRUE(processUntil([&] { return !menu->property("visible").toBool(); }));
        EXPECT_EQ(scripted.calls(), QStringList{QString::fromLatin1(c.call)});
        EXPECT_EQ(focused(), button);
    }
}

// The zapping strip with the keyboard: the zapping button opens it with the focus on its list, Up
// and Down move the marked row, Return plays that channel and closes the strip, Escape closes it;
// the focus is back on the zapping button either way.
TEST_F(PlayerOverlayParts, TheZappingStripIsWorkedWithTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(showEveryControl());
    auto* strip = find("zappingStrip");
    auto* list = find("zappingList");
    const auto markedRow = [&]() -> int {
        for (int index = 0; index < 3; ++index) {
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
            if (frameIn(row)) {
                return index;
            }
        }
        return -1;
    };
    for (int i = 0; i < 20 && focused() != "zappingButton"; ++i) {
        press(Qt::Key_Tab);
    }
    ASSERT_EQ(focused(), "zappingButton");

    press(Qt::Key_Return);
    ASSERT_TRUE(player.showingZappingChannels());
    ASSERT_TRUE(processUntil([&] { return strip->x() == 0; }));
    EXPECT_EQ(focused(), "zappingList");
    EXPECT_EQ(markedRow(), 0);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    EXPECT_EQ(markedRow(), 1);
    press(Qt::Key_Return);
    EXPECT_TRUE(processUntil([&] { return player.channel().name == QStringLiteral("Sport"); }));
    EXPECT_FALSE(player.showingZappingChannels());
    EXPECT_EQ(focused(), "zappingButton");

    press(Qt::Key_Space);
    ASSERT_TRUE(player.showingZappingChannels());
    EXPECT_EQ(focused(), "zappingList");
    press(Qt::Key_Escape);
    EXPECT_FALSE(player.showingZappingChannels());
    EXPECT_EQ(player.channel().name, QStringLiteral("Sport"));
    EXPECT_EQ(focused(), "zappingButton");
}
} // namespace

namespace {

// A player made outside the app has no stores: closing it stops and closes, and saves nothing.
TEST_F(PlayerOverlayParts, ClosingAPlayerWithoutStoresStopsAndCloses) {
    bool dismissed = false;
    QObject::connect(&player, &PlayerViewModel::dismissRequested, [&] { dismissed = true; });
    control->close();
    EXPECT_TRUE(dismissed);
    EXPECT_TRUE(scripted.calls().contains(QStringLiteral("stop")));
}

} // namespace
