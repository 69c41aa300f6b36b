#include "MprisClient.hpp"
#include "PlayerInformationFixture.hpp"
#include "PrivateBus.hpp"
#include "platform/nowplaying/MprisNowPlayingCenter.hpp"

#include <QDBusConnection>

namespace playerinformationtests {
namespace {

using platform::media::PlaybackSnapshot;
using platform::media::StreamPlayerState;

const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// A player screen whose now-playing centre is the MPRIS player on a private bus, driven by a remote
// control on that bus as playerctl would.
class PlayerOverMpris : public PlayerInformationFixture {
protected:
    void SetUp() override {
        bus = std::make_unique<PrivateBus>();
        connection.emplace(QDBusConnection::connectToBus(bus->address(), QStringLiteral("app")));
        mpris = std::make_unique<platform::nowplaying::MprisNowPlayingCenter>(*connection);
        ASSERT_FALSE(mpris->busName().isEmpty());
        remote = std::make_unique<MprisClient>(bus->address(), mpris->busName());
    }
    void TearDown() override {
        screen.reset();
        remote.reset();
        mpris.reset();
        connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("app"));
        bus.reset();
    }

    void openOnMpris(const Channel& channel) {
        screen = open(channel);
        screen->information.setNowPlaying(mpris.get());
        screen->control.appear();
    }

    std::unique_ptr<PrivateBus> bus;
    std::optional<QDBusConnection> connection;
    std::unique_ptr<platform::nowplaying::MprisNowPlayingCenter> mpris;
    std::unique_ptr<MprisClient> remote;
    std::unique_ptr<Player> screen;
};

TEST_F(PlayerOverMpris, TheDesktopSeesWhatPlaysAndNeverItsAddress) {
    auto film = channelOf(breakingFilm);
    film.url = QStringLiteral("http://user:secret@example.invalid/film.mkv");
    openOnMpris(film);
    PlaybackSnapshot snapshot;
    snapshot.length = 7'200'000;
    snapshot.position = 0.5f;
    snapshot.isSeekable = true;
    screen->scripted.setSnapshot(snapshot);
    screen->scripted.changeTime(400);

    const auto metadata = remote->metadata();
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Breaking Film"));
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 7200LL * 1000000);
    for (const auto& value : metadata) {
        EXPECT_FALSE(value.toString().contains(QStringLiteral("secret")));
    }
    EXPECT_FALSE(metadata.contains(QStringLiteral("xesam:url")));
    EXPECT_EQ(remote->property(playerInterface, QStringLiteral("PlaybackStatus")).toString(),
              QStringLiteral("Playing"));

    screen->scripted.changeState(StreamPlayerState::paused);
    EXPECT_EQ(remote->property(playerInterface, QStringLiteral("PlaybackStatus")).toString(),
              QStringLiteral("Paused"));
    EXPECT_EQ(remote->property(playerInterface, QStringLiteral("Position")).toLongLong(), 3600LL * 1000000);
}

TEST_F(PlayerOverMpris, PlayerctlStyleCommandsDriveThePlayer) {
    openOnMpris(channelOf(breakingFilm));
    screen->scripted.changeState(StreamPlayerState::paused);

    remote->call(playerInterface, QStringLiteral("PlayPause"));
    remote->call(playerInterface, QStringLiteral("Seek"), {QVariant::fromValue(qlonglong(10'000'000))});
    remote->call(playerInterface, QStringLiteral("Seek"), {QVariant::fromValue(qlonglong(-10'000'000))});
    remote->call(playerInterface, QStringLiteral("Pause"));
    remote->call(playerInterface, QStringLiteral("Stop"));
    EXPECT_EQ(screen->scripted.calls(),
              (QStringList{"play", "jumpForward 10", "jumpBackward 10", "pause", "stop"}));
    // The remote stop leaves the player open and stores nothing.
    settle();
    EXPECT_FALSE(storedRecent(breakingFilm));
}

TEST_F(PlayerOverMpris, ClosingThePlayerClearsWhatTheDesktopShows) {
    openOnMpris(channelOf(abc));
    screen->scripted.changeState(StreamPlayerState::buffering);
    EXPECT_FALSE(remote->metadata().isEmpty());
    screen->control.disappear();
    EXPECT_TRUE(remote->metadata().isEmpty());
    EXPECT_EQ(remote->property(playerInterface, QStringLiteral("PlaybackStatus")).toString(),
              QStringLiteral("Stopped"));
}

} // namespace
} // namespace playerinformationtests
