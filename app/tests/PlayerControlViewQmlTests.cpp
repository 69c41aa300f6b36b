#include "app/Views/Pictures/SymbolIcon.hpp"
#include "app/Views/Player/PlayerControlViewModel.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "platform/media/ScriptedStreamPlayer.hpp"
#include "platform/tests/support/ProcessUntil.hpp"
#include "support/FocusMarkPicture.hpp"
#include "support/FocusMarks.hpp"
#include "support/TestApplication.hpp"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

template <typename Condition>
bool processUntil(Condition condition) {
    return testsupport::processUntil(condition, std::chrono::seconds(5));
}

} // namespace

using platform::media::PlaybackSnapshot;
using platform::media::ScriptedStreamPlayer;
using platform::media::StreamPlayerState;

namespace {

Channel film() {
    Channel channel;
    channel.id = QUuid::createUuid();
    channel.name = QStringLiteral("A Film");
    channel.url = QStringLiteral("http://example.invalid/film.mkv");
    channel.channelType = TVKDB::ChannelType::vod;
    return channel;
}

// The overlay's QML over a player view-model fed by the scripted player, in an offscreen window.
class PlayerControlViewQmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::application();
        player.setChannelValue(QVariant::fromValue(film()));
        player.setModalCloser(false);
        engine = std::make_unique<QQmlEngine>();
        // The module's QML files live under qrc:/Taloven/ (the zapping strip's rows are in another folder).
        engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(engine.get(),
                                QUrl(QStringLiteral("qrc:/Taloven/Views/Player/PlayerControlView.qml")));
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"player", QVariant::fromValue(&player)}})));
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window = std::make_unique<QQuickWindow>();
        window->resize(800, 480);
        root->setParentItem(window->contentItem());
        root->setSize(QSizeF(800, 480));
        window->show();
        scripted.attach(player.proxy());
    }

    QQuickItem* item(const char* name) const {
        return root->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    bool shows(const char* name) const {
        auto* found = item(name);
        return found && found->isVisible();
    }

    // Made after the application.
    PlayerViewModel player;
    ScriptedStreamPlayer scripted;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(PlayerControlViewQmlTest, aSeekableFilmShowsTheScrubberAndItsTimes) {
    EXPECT_TRUE(shows("closeButton"));
    EXPECT_FALSE(shows("scrubberGroup")); // no snapshot yet
    PlaybackSnapshot snapshot;
    snapshot.length = 5'400'999;
    snapshot.isSeekable = true;
    scripted.setSnapshot(snapshot);
    scripted.changeTime(1'000'999);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shows("scrubberGroup"));
    EXPECT_FALSE(shows("liveBadge"));
    EXPECT_EQ(item("elapsedText")->property("text").toString(), QStringLiteral("0:16:40"));
    EXPECT_EQ(item("remainingText")->property("text").toString(), QStringLiteral("-1:13:20"));
    EXPECT_EQ(item("playPauseButton")->property("symbol").toString(), QStringLiteral("pause.fill"));
    // The fill follows the played share of the bar's width.
    const auto* track = item("scrubberTrack");
    const auto* fill = item("scrubberFill");
    EXPECT_NEAR(fill->width(), track->width() * 1'000'999.0 / 5'400'999.0, 0.5);
}

// The fill is straight at its trailing end: what draws it spans the whole track with the track's
// rounding and is cut at the fill width, so only the track's own ends are round.
TEST_F(PlayerControlViewQmlTest, theFillEndsStraightUnderTheTracksRoundedEnds) {
    PlaybackSnapshot snapshot;
    snapshot.length = 60'000;
    snapshot.isSeekable = true;
    scripted.setSnapshot(snapshot);
    scripted.changeTime(30'000);
    QCoreApplication::processEvents();
    const auto* track = item("scrubberTrack");
    auto* fill = item("scrubberFill");
    ASSERT_TRUE(track->isVisible());
    EXPECT_NEAR(fill->width(), track->width() / 2, 0.5);
    EXPECT_EQ(fill->height(), track->height());
    EXPECT_TRUE(fill->clip());
    EXPECT_EQ(fill->property("radius").toDouble(), 0.0);
    const auto* shape = item("scrubberFillShape");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->mapToItem(track, QPointF(0, 0)), QPointF(0, 0));
    EXPECT_EQ(shape->width(), track->width());
    EXPECT_EQ(shape->height(), track->height());
    EXPECT_EQ(shape->property("radius").toDouble(), track->property("radius").toDouble());
}

// The play/pause symbol goes out and the new one comes in; the button's decision changes at once.
TEST_F(PlayerControlViewQmlTest, thePlayPauseSymbolChangesThroughAShortTransition) {
    auto* button = item("playPauseButton");
    auto* icon = qobject_cast<SymbolIcon*>(button->property("contentItem").value<QQuickItem*>());
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->name(), QStringLiteral("play.fill"));
    // The drawn symbol is swapped once the old one has gone out.
    std::optional<double> opacityAtSwap;
    QObject::connect(icon, &SymbolIcon::nameChanged, icon, [&] { opacityAtSwap = icon->opacity(); });
    scripted.changeState(StreamPlayerState::buffering);
    QCoreApplication::processEvents();
    EXPECT_EQ(button->property("symbol").toString(), QStringLiteral("pause.fill"));
    ASSERT_TRUE(processUntil([&] {
        return icon->name() == QStringLiteral("pause.fill") && icon->opacity() == 1.0 && icon->scale() == 1.0;
    }));
    ASSERT_TRUE(opacityAtSwap.has_value());
    EXPECT_LT(*opacityAtSwap, 0.5);
    // A tap reads the decision, not the drawing.
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_EQ(scripted.calls(), QStringList{"pause"});
}

// One pulse on each change of whether the media is seekable; the dot always ends opaque, also when
// the value changes in the middle of a pulse. Reports that keep the value play nothing.
TEST_F(PlayerControlViewQmlTest, theLiveDotPulsesOnceOnEachChangeAndEndsOpaque) {
    auto* dot = item("liveDot");
    ASSERT_NE(dot, nullptr);
    auto* pulse = root->findChild<QObject*>(QStringLiteral("liveDotPulse"));
    ASSERT_NE(pulse, nullptr);
    const auto settledOpaque = [&] {
        return !pulse->property("running").toBool() && dot->opacity() == 1.0;
    };
    PlaybackSnapshot notSeekable;
    PlaybackSnapshot seekable;
    seekable.isSeekable = true;
    seekable.length = 60'000;
    double lowest = 1.0;
    QObject::connect(dot, &QQuickItem::opacityChanged, dot,
                     [&] { lowest = std::min(lowest, dot->opacity()); });

    scripted.setSnapshot(notSeekable);
    scripted.changeTime(1'000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(item("liveBadge")->isVisible());
    EXPECT_TRUE(pulse->property("running").toBool());
    ASSERT_TRUE(processUntil(settledOpaque));
    EXPECT_LT(lowest, 0.5);

    scripted.changeTime(2'000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pulse->property("running").toBool());

    // Seekable now; back to not seekable while the dot is dim.
    scripted.setSnapshot(seekable);
    scripted.changeTime(3'000);
    QCoreApplication::processEvents();
    processUntil([&] { return dot->opacity() < 0.8 || !pulse->property("running").toBool(); });
    scripted.setSnapshot(notSeekable);
    scripted.changeTime(4'000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(processUntil(settledOpaque));
}

TEST_F(PlayerControlViewQmlTest, theTransportRowFadesWhileTheZappingStripShows) {
    auto* transport = item("transportRow");
    auto* strip = item("zappingStrip");
    EXPECT_EQ(transport->opacity(), 1.0);
    EXPECT_FALSE(strip->isVisible());
    player.setShowingZappingChannels(true);
    EXPECT_TRUE(strip->isVisible());
    ASSERT_TRUE(processUntil([&] { return transport->opacity() == 0.0 && strip->x() == 0.0; }));
    EXPECT_TRUE(transport->isVisible()); // transparent, still in place
    player.setShowingZappingChannels(false);
    ASSERT_TRUE(processUntil([&] { return transport->opacity() == 1.0 && !strip->isVisible(); }));
}

TEST_F(PlayerControlViewQmlTest, draggingAlongTheScrubberSeeksOnRelease) {
    PlaybackSnapshot snapshot;
    snapshot.length = 60'000;
    snapshot.isSeekable = true;
    scripted.setSnapshot(snapshot);
    scripted.changeState(StreamPlayerState::buffering);
    QCoreApplication::processEvents();
    auto* track = item("scrubberTrack");
    ASSERT_TRUE(track->isVisible());
    const double width = track->width();
    const QPointF start = track->mapToScene(QPointF(2, track->height() / 2));
    const QPointF half = start + QPointF(width / 2, 0);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, start.toPoint());
    QTest::mouseMove(window.get(), (start + QPointF(10, 0)).toPoint());
    EXPECT_TRUE(processUntil([&] { return track->height() == 16; })); // the bar grows while dragging
    QTest::mouseMove(window.get(), half.toPoint());
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, half.toPoint());
    ASSERT_EQ(scripted.calls().size(), 1);
    const auto target = scripted.calls().front().section(QLatin1Char(' '), 1).toLongLong();
    EXPECT_NEAR(target, 30'000, 60'000.0 / width * 2);
}

TEST_F(PlayerControlViewQmlTest, tappingThePlayButtonPlays) {
    auto* button = item("playPauseButton");
    ASSERT_NE(button, nullptr);
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_EQ(scripted.calls(), QStringList{"play"});
}

// A seekable film with the keyboard: Tab goes from the close button through the transport row to
// the scrubber and round; each stop shows its ring (the scrubber its rounded frame), and Space and
// Return press the focused button.
TEST_F(PlayerControlViewQmlTest, TabReachesTheButtonsAndTheScrubberAndTheKeysPressTheFocusedButton) {
    PlaybackSnapshot snapshot;
    snapshot.length = 60'000;
    snapshot.isSeekable = true;
    scripted.setSnapshot(snapshot);
    scripted.changeState(StreamPlayerState::buffering);
    QCoreApplication::processEvents();
    ASSERT_TRUE(shows("scrubberGroup"));
    window->requestActivate();
    ASSERT_TRUE(processUntil([&] { return window->isActive(); }));
    const auto focusedName = [&] {
        auto* focused = window->activeFocusItem();
        return focused ? focused->objectName().toStdString() : std::string();
    };
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(window.get(), key);
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < 10 && focusedName() != "closeButton"; ++i) {
        press(Qt::Key_Tab);
    }
    ASSERT_EQ(focusedName(), "closeButton");
    const std::vector<std::string> expected{"backButton", "playPauseButton", "forwardButton", "scrubber",
                                            "closeButton"};
    std::vector<std::string> stops;
    for (size_t i = 0; i < expected.size(); ++i) {
        press(Qt::Key_Tab);
        stops.push_back(focusedName());
        auto* focused = window->activeFocusItem();
        EXPECT_TRUE(testsupport::showsFocusFrame(window->grabWindow(), testsupport::shownFrameOf(focused)))
            << stops.back();
    }
    EXPECT_EQ(stops, expected);

    scripted.clearCalls();
    for (const char* name : {"backButton", "forwardButton"}) {
        while (focusedName() != name) {
            press(Qt::Key_Tab);
        }
        press(Qt::Key_Space);
        press(Qt::Key_Return);
    }
    EXPECT_EQ(scripted.calls(),
              (QStringList{"jumpBackward 10", "jumpBackward 10", "jumpForward 10", "jumpForward 10"}));
}

// The seek bar takes the keys when it comes on screen with the film's first report, while no control
// has them; a control that Tab reached before keeps them.
TEST_F(PlayerControlViewQmlTest, TheSeekBarComingOnScreenTakesTheKeysOnlyWhileNoControlHasThem) {
    window->requestActivate();
    ASSERT_TRUE(processUntil([&] { return window->isActive(); }));
    for (const bool tabbedFirst : {false, true}) {
        SCOPED_TRACE(tabbedFirst ? "Tab first" : "no key");
        root->forceActiveFocus();
        scripted.setSnapshot(PlaybackSnapshot{});
        scripted.changeState(StreamPlayerState::opening);
        QCoreApplication::processEvents();
        ASSERT_FALSE(shows("scrubberGroup"));
        if (tabbedFirst) {
            QTest::keyClick(window.get(), Qt::Key_Tab);
            ASSERT_EQ(window->activeFocusItem(), item("closeButton"));
        }
        PlaybackSnapshot snapshot;
        snapshot.length = 60'000;
        snapshot.isSeekable = true;
        scripted.setSnapshot(snapshot);
        for (std::int64_t time = 250; time <= 2'000; time += 250) {
            scripted.changeTime(time);
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(shows("scrubberGroup"));
        EXPECT_EQ(window->activeFocusItem(), item(tabbedFirst ? "closeButton" : "scrubber"));
    }
}

TEST_F(PlayerControlViewQmlTest, informationLinesArePlainText) {
    auto* title = item("informationTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("textFormat").toInt(), Qt::PlainText);
    MovieInfo info;
    info.title = QStringLiteral("<b>Bold</b> Film");
    root->findChild<PlayerControlViewModel*>()->setMovieInfo(info);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("<b>Bold</b> Film"));
    EXPECT_TRUE(title->isVisible());
}

} // namespace
