#include "PlayerInformationFixture.hpp"
#include "app/Views/Player/NowPlayingPublication.hpp"

namespace playerinformationtests {
namespace {

using platform::http::testing::ScriptedAnswer;
using platform::media::PlaybackSnapshot;
using platform::media::StreamPlayerState;
using platform::nowplaying::MediaType;
using platform::nowplaying::NowPlayingInfo;
using platform::nowplaying::PlaybackState;
using platform::nowplaying::RemoteCommand;

PlaybackSnapshot snapshotOf(std::int64_t length, float position, float rate = 1.0f) {
    PlaybackSnapshot snapshot;
    snapshot.length = length;
    snapshot.position = position;
    snapshot.playbackRate = rate;
    snapshot.isSeekable = length > 0;
    return snapshot;
}

TEST(NowPlayingPublication, BeforeTheFirstReportOnlyTitleTypeAndLiveFlag) {
    Channel live;
    live.name = QStringLiteral("ABC News");
    live.url = QStringLiteral("http://user:secret@example.invalid/live.m3u8");
    live.channelType = TVKDB::ChannelType::live;
    const auto info = NowPlayingPublication::info(live, PlaybackState::playing, std::nullopt);
    EXPECT_EQ(info.title, QStringLiteral("ABC News"));
    EXPECT_EQ(info.mediaType, MediaType::tvShow);
    EXPECT_TRUE(info.isLiveStream);
    EXPECT_FALSE(info.playbackRate);
    EXPECT_FALSE(info.playbackDuration);
    EXPECT_FALSE(info.playbackProgress);
    EXPECT_FALSE(info.elapsedPlaybackTime);
}

TEST(NowPlayingPublication, FiguresOfAFilmInWholeSecondsAndSinglePrecision) {
    struct Case {
        TVKDB::ChannelType type;
        NowPlayingPublication::Figures figures;
        MediaType mediaType;
        std::int64_t duration;
        float elapsed;
    };
    for (const auto& c :
         {Case{TVKDB::ChannelType::vod, {1.0f, 1999, 0.5f}, MediaType::movie, 1, 0.9995f},
          Case{TVKDB::ChannelType::tvSerie, {2.0f, 7'200'000, 0.25f}, MediaType::movie, 7200, 1800.0f},
          Case{TVKDB::ChannelType::live, {1.0f, 0, 0.0f}, MediaType::tvShow, 0, 0.0f}}) {
        Channel channel;
        channel.channelType = c.type;
        const auto info = NowPlayingPublication::info(channel, PlaybackState::paused, c.figures);
        EXPECT_EQ(info.mediaType, c.mediaType);
        EXPECT_EQ(info.isLiveStream, c.type == TVKDB::ChannelType::live);
        EXPECT_EQ(info.playbackDuration, c.duration);
        EXPECT_EQ(info.playbackRate, c.figures.playbackRate);
        EXPECT_EQ(info.playbackProgress, c.figures.position);
        EXPECT_EQ(info.elapsedPlaybackTime,
                  static_cast<float>(c.figures.lengthMilliseconds) * c.figures.position / 1000.0f);
        EXPECT_EQ(info.elapsedPlaybackTime, c.elapsed);
    }
}

class PlayerNowPlaying : public PlayerInformationFixture {};

TEST_F(PlayerNowPlaying, EveryStateReportPublishesTimeReportsDoNot) {
    auto screen = open(channelOf(breakingFilm));
    screen->control.appear();
    screen->scripted.setSnapshot(snapshotOf(7'200'000, 0.25f));
    screen->scripted.changeState(StreamPlayerState::buffering);
    ASSERT_EQ(nowPlaying.published().size(), 1u);
    const auto& buffering = *nowPlaying.published().back();
    EXPECT_EQ(buffering.title, QStringLiteral("Breaking Film"));
    EXPECT_EQ(buffering.mediaType, MediaType::movie);
    EXPECT_FALSE(buffering.isLiveStream);
    EXPECT_EQ(buffering.playbackDuration, 7200);
    EXPECT_EQ(buffering.elapsedPlaybackTime, 1800.0f);
    EXPECT_EQ(buffering.playbackState, PlaybackState::playing);

    // The time moves: one tick and the playing report, which publishes once.
    screen->scripted.changeTime(400);
    EXPECT_EQ(nowPlaying.published().size(), 2u);
    screen->scripted.changeTime(900);
    EXPECT_EQ(nowPlaying.published().size(), 2u);

    screen->scripted.changeState(StreamPlayerState::paused);
    EXPECT_EQ(nowPlaying.published().back()->playbackState, PlaybackState::paused);
    screen->scripted.changeState(StreamPlayerState::error);
    EXPECT_EQ(nowPlaying.published().back()->playbackState, PlaybackState::stopped);
    EXPECT_EQ(nowPlaying.published().size(), 4u);
}

TEST_F(PlayerNowPlaying, LiveChannelIsATvShowAndLive) {
    auto screen = open(channelOf(abc));
    screen->control.appear();
    screen->scripted.setSnapshot(snapshotOf(0, 0));
    screen->scripted.changeState(StreamPlayerState::buffering);
    ASSERT_TRUE(nowPlaying.nowPlayingInfo());
    EXPECT_EQ(nowPlaying.nowPlayingInfo()->mediaType, MediaType::tvShow);
    EXPECT_TRUE(nowPlaying.nowPlayingInfo()->isLiveStream);
}

TEST_F(PlayerNowPlaying, DisappearingClearsThePublication) {
    auto screen = open(channelOf(breakingFilm));
    screen->control.appear();
    screen->scripted.changeState(StreamPlayerState::buffering);
    ASSERT_TRUE(nowPlaying.nowPlayingInfo());
    screen->control.disappear();
    EXPECT_FALSE(nowPlaying.nowPlayingInfo());
}

// The film's request is still at the backend when the player goes and when the test ends; the
// backend refuses it (401, which is sent again at once) only then, so that the request is still
// being sent while the fixture ends.
TEST_F(PlayerNowPlaying, DisappearingWhileTheFilmInformationIsUnderWayClearsThePublication) {
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(401, "")));
    auto screen = open(channelOf(breakingFilm));
    screen->control.appear();
    screen->scripted.changeState(StreamPlayerState::buffering);
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 1; }));
    ASSERT_TRUE(nowPlaying.nowPlayingInfo());
    screen->control.disappear();
    EXPECT_FALSE(nowPlaying.nowPlayingInfo());
    screen.reset();
    EXPECT_FALSE(nowPlaying.nowPlayingInfo());
}

TEST_F(PlayerNowPlaying, APlayerGoneWithoutItsHookTakesItsPublicationWithIt) {
    auto screen = open(channelOf(breakingFilm));
    screen->scripted.changeState(StreamPlayerState::buffering);
    screen.reset();
    EXPECT_FALSE(nowPlaying.nowPlayingInfo());
}

TEST_F(PlayerNowPlaying, RemoteCommandsDriveTheProxyAndAlwaysJumpTenSeconds) {
    auto screen = open(channelOf(breakingFilm));
    screen->control.appear();
    for (const auto command : {RemoteCommand::play, RemoteCommand::pause, RemoteCommand::skipForward,
                               RemoteCommand::skipBackward, RemoteCommand::stop}) {
        EXPECT_EQ(nowPlaying.send(command), 1);
    }
    EXPECT_EQ(screen->scripted.calls(),
              (QStringList{"play", "pause", "jumpForward 10", "jumpBackward 10", "stop"}));
}

TEST_F(PlayerNowPlaying, RemoteCommandsWithoutAnAttachedPlayerStillSucceed) {
    auto screen = open(channelOf(breakingFilm));
    screen->control.appear();
    screen->scripted.attach(nullptr);
    EXPECT_EQ(nowPlaying.send(RemoteCommand::play), 1);
    EXPECT_TRUE(screen->scripted.calls().isEmpty());
}

TEST_F(PlayerNowPlaying, WithTheFirstPlayerClosedOnlyTheSecondPlays) {
    auto first = open(channelOf(breakingFilm));
    first->control.appear();
    first->control.appear();
    EXPECT_EQ(nowPlaying.handlerCount(RemoteCommand::play), 2);
    first.reset();

    auto second = open(channelOf(abc));
    second->control.appear();
    EXPECT_EQ(nowPlaying.send(RemoteCommand::play), 1);
    EXPECT_EQ(second->scripted.calls(), QStringList{"play"});
}

} // namespace
} // namespace playerinformationtests
