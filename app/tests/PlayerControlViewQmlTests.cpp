#include "app/Views/Player/PlayerControlViewModel.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "platform/media/ScriptedStreamPlayer.hpp"
#include "support/TestApplication.hpp"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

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

TEST_F(PlayerControlViewQmlTest, theTransportRowFadesWhileTheZappingStripShows) {
    EXPECT_EQ(item("transportRow")->opacity(), 1.0);
    player.setShowingZappingChannels(true);
    EXPECT_EQ(item("transportRow")->opacity(), 0.0);
    EXPECT_TRUE(item("transportRow")->isVisible());
    player.setShowingZappingChannels(false);
    EXPECT_EQ(item("transportRow")->opacity(), 1.0);
}

TEST_F(PlayerControlViewQmlTest, tappingThePlayButtonPlays) {
    auto* button = item("playPauseButton");
    ASSERT_NE(button, nullptr);
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_EQ(scripted.calls(), QStringList{"play"});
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
