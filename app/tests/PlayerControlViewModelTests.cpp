/*
 * Tests the playback overlay's view-model over a real player view-model driven by a scripted
 * stream player, together with the time-text formatting. The fixture wires the three in a fixed
 * order through open(), then feeds the player state, time and snapshot reports through the
 * scripted player. Each test checks what the overlay derives from those reports, such as symbols,
 * visibility, texts, focus and track menus. It also reads the scripted player's recorded calls to
 * see which commands the overlay's actions sent to the player's proxy.
 */
#include "PlayerTestChannels.hpp"
#include "app/Views/Player/PlayerControlViewModel.hpp"
#include "app/Views/Player/PlayerTimeText.hpp"
#include "platform/media/ScriptedStreamPlayer.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

using platform::media::PlaybackSnapshot;
using platform::media::ScriptedStreamPlayer;
using platform::media::StreamPlayerConfiguration;
using platform::media::StreamPlayerState;
using platform::media::StreamTrack;
using FocusType = PlayerControlViewModel::FocusType;

namespace {

// Only length and seekability are set; every other field keeps its default, so there are no tracks
// and position is zero.
PlaybackSnapshot seekable(std::int64_t length, bool isSeekable = true) {
    PlaybackSnapshot snapshot;
    snapshot.length = length;
    snapshot.isSeekable = isSeekable;
    return snapshot;
}

// The overlay's view-model over a player view-model fed by the scripted player.
class PlayerControlViewModelTest : public ::testing::Test {
protected:
    // The channel is set on the player before the scripted player attaches and starts media, and
    // the overlay is wired to the player and shown last.
    void open(const Channel& channel) {
        player.setChannelValue(QVariant::fromValue(channel));
        player.setModalCloser(false);
        scripted.attach(player.proxy());
        scripted.startMedia(StreamPlayerConfiguration::fromAddress(QUrl(channel.url)));
        overlay.setPlayer(&player);
        overlay.appear();
    }
    // Reports a state with this snapshot (buffering, or playing through the time rule).
    void report(StreamPlayerState state, const PlaybackSnapshot& snapshot) {
        scripted.setSnapshot(snapshot);
        if (state == StreamPlayerState::playing) {
            // A time report equal to the last one changes nothing (see the time-report test
            // below), so moving 1000 past newTicks() makes sure the report happens and counts as
            // playing.
            scripted.changeTime(player.newTicks() + 1000);
        } else {
            scripted.changeState(state);
        }
    }

    PlayerViewModel player;
    ScriptedStreamPlayer scripted;
    // Declared after player, so the overlay is destroyed before the player it points to.
    PlayerControlViewModel overlay;
};

TEST_F(PlayerControlViewModelTest, playPauseFollowsTheStateTable) {
    open(playertest::film());
    // Before any state report the symbol is play, and a tap sends play.
    EXPECT_EQ(overlay.playPauseSymbol(), QStringLiteral("play.fill")); // no state yet
    overlay.togglePlayPause();
    EXPECT_EQ(scripted.calls(), QStringList{"play"});

    const struct {
        StreamPlayerState state;
        const char* symbol;
        const char* call;
    } cases[] = {
        {StreamPlayerState::buffering, "pause.fill", "pause"},
        {StreamPlayerState::opening, "pause.fill", "pause"},
        {StreamPlayerState::playing, "pause.fill", "pause"},
        {StreamPlayerState::paused, "play.fill", "play"},
        {StreamPlayerState::stopped, "play.fill", "play"},
        {StreamPlayerState::ended, "play.fill", "play"},
        {StreamPlayerState::error, "play.fill", "play"},
        {StreamPlayerState::esAdded, "play.fill", "play"},
    };
    // Buffering, opening and playing show pause and a tap pauses; every other state shows play and
    // a tap plays. The symbol and the call always agree.
    for (const auto& c : cases) {
        report(c.state, seekable(60'000));
        ASSERT_EQ(player.state(), c.state);
        EXPECT_EQ(overlay.playPauseSymbol(), QLatin1String(c.symbol)) << static_cast<int>(c.state);
        // Clearing the calls first lets each row check exactly one call.
        scripted.clearCalls();
        overlay.togglePlayPause();
        EXPECT_EQ(scripted.calls(), QStringList{QLatin1String(c.call)}) << static_cast<int>(c.state);
    }
}

// The expected texts imply that both values are cut to whole seconds before subtracting. 1'000'999
// gives 1000 s, shown as "0:16:40". 5'400'999 − 1'000'999 gives 5400 − 1000 = 4400 s, shown as
// "-1:13:20". 1000 − 999 gives 1 − 0 = 1 s. Hours do not wrap at 24: 100'000 s reads "27:46:40".
TEST(PlayerTimeTextTest, formatsHoursMinutesAndSeconds) {
    const struct {
        std::int64_t ticks;
        std::int64_t total;
        const char* elapsed;
        const char* remaining;
    } cases[] = {
        {65'000, 65'000, "0:01:05", "-0:00:00"},
        {0, 59'999, "0:00:00", "-0:00:59"},
        {1'000'999, 5'400'999, "0:16:40", "-1:13:20"},
        {999, 1'000, "0:00:00", "-0:00:01"},
        {100'000'000, 100'000'000, "27:46:40", "-0:00:00"},
        {5'000, 0, "0:00:05", "--0:00:05"}, // past the length: the difference is negative
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerTimeText::elapsed(c.ticks), QLatin1String(c.elapsed)) << c.ticks;
        EXPECT_EQ(PlayerTimeText::remaining(c.ticks, c.total), QLatin1String(c.remaining)) << c.ticks;
    }
    // The smallest int64 is formatted as dashes instead of a number.
    EXPECT_EQ(PlayerTimeText::format(std::numeric_limits<std::int64_t>::min()), QStringLiteral("--:--:--"));
}

// A live channel takes its title from the channel name and its caption from the current programme.
// The live badge shows before any snapshot, and a non-seekable snapshot keeps it and hides the
// scrubber. The zapping button needs zapping channels to be given.
TEST_F(PlayerControlViewModelTest, aLiveChannelWithAProgrammeShowsTwoLinesTheBadgeAndNoScrubber) {
    open(playertest::live(QStringLiteral("News 24")));
    EXPECT_EQ(overlay.informationTitle(), QStringLiteral("News 24"));
    EXPECT_EQ(overlay.informationCaption(), QString());
    Programme programme;
    programme.title = QStringLiteral("Evening News");
    overlay.setCurrentProgramme(programme);
    EXPECT_EQ(overlay.informationCaption(), QStringLiteral("Evening News"));
    EXPECT_TRUE(overlay.showsLiveBadge());
    report(StreamPlayerState::buffering, seekable(0, false));
    EXPECT_FALSE(overlay.showsScrubber());
    EXPECT_TRUE(overlay.showsLiveBadge());
    EXPECT_FALSE(overlay.showsZappingButton());
    overlay.setZappingChannels({playertest::live(), playertest::live(QStringLiteral("Sport"))});
    EXPECT_TRUE(overlay.showsZappingButton());
}

// A film's title comes only from its movie information, never from the channel name. Without a
// snapshot neither the badge nor the scrubber shows.
TEST_F(PlayerControlViewModelTest, aFilmShowsItsTitleOnlyOnceItsInformationLoaded) {
    open(playertest::film(QStringLiteral("channel name")));
    EXPECT_EQ(overlay.informationTitle(), QString());
    EXPECT_FALSE(overlay.showsLiveBadge()); // no snapshot yet
    EXPECT_FALSE(overlay.showsScrubber());
    MovieInfo info;
    info.title = QStringLiteral("The Film");
    overlay.setMovieInfo(info);
    EXPECT_EQ(overlay.informationTitle(), QStringLiteral("The Film"));
    EXPECT_EQ(overlay.informationCaption(), QString());
}

TEST_F(PlayerControlViewModelTest, anEpisodeShowsItsSeriesTitle) {
    open(playertest::episode());
    EXPECT_EQ(overlay.informationTitle(), QString());
    TvShowInfo info;
    info.title = QStringLiteral("The Series");
    overlay.setTvShowInfo(info);
    EXPECT_EQ(overlay.informationTitle(), QStringLiteral("The Series"));
}

// An esAdded report whose snapshot is not seekable swaps the scrubber for the live badge and
// starts the pulsing indicator.
TEST_F(PlayerControlViewModelTest, seekabilityDecidesBetweenScrubberAndLiveBadge) {
    open(playertest::film());
    report(StreamPlayerState::buffering, seekable(60'000));
    EXPECT_TRUE(overlay.showsScrubber());
    EXPECT_FALSE(overlay.showsLiveBadge());
    EXPECT_FALSE(overlay.pulsingLiveIndicator());
    report(StreamPlayerState::esAdded, seekable(60'000, false));
    EXPECT_FALSE(overlay.showsScrubber());
    EXPECT_TRUE(overlay.showsLiveBadge());
    EXPECT_TRUE(overlay.pulsingLiveIndicator());
}

// The menus follow the tracks listed in the snapshot. The disabled entry counts as one of the two
// audio tracks, and each row is a map with a "title" key.
TEST_F(PlayerControlViewModelTest, trackMenusShowForListedTracks) {
    open(playertest::film());
    EXPECT_FALSE(overlay.showsAudioTracksMenu());
    auto snapshot = seekable(60'000);
    report(StreamPlayerState::buffering, snapshot);
    EXPECT_FALSE(overlay.showsAudioTracksMenu());
    EXPECT_FALSE(overlay.showsSubtitlesMenu());
    snapshot.audioTracks = {StreamTrack::disabled(), {1, QStringLiteral("Tone 440")}};
    report(StreamPlayerState::esAdded, snapshot);
    EXPECT_TRUE(overlay.showsAudioTracksMenu());
    EXPECT_FALSE(overlay.showsSubtitlesMenu());
    ASSERT_EQ(overlay.audioTracks().size(), 2);
    EXPECT_EQ(overlay.audioTracks()[1].toMap()[QStringLiteral("title")], QStringLiteral("Tone 440"));
}

// changeTime(0) repeats the initial time, so even the snapshot's length stays unread and
// totalTicks stays 0. At 15'000 the remaining text is 59 − 15 = 44 s. An ended report snaps ticks
// to the full length, so 0 s remain.
TEST_F(PlayerControlViewModelTest, timeReportsMoveTheTextsAndTheEndShowsTheWholeLength) {
    open(playertest::film());
    auto snapshot = seekable(59'999);
    snapshot.position = 0.25F;
    scripted.setSnapshot(snapshot);
    scripted.changeTime(0); // the same time as before: no change
    EXPECT_EQ(overlay.totalTicks(), 0);
    scripted.changeTime(15'000);
    EXPECT_EQ(overlay.ticks(), 15'000);
    EXPECT_EQ(overlay.totalTicks(), 59'999);
    EXPECT_FLOAT_EQ(overlay.position(), 0.25F);
    EXPECT_EQ(overlay.elapsedText(), QStringLiteral("0:00:15"));
    EXPECT_EQ(overlay.remainingText(), QStringLiteral("-0:00:44"));
    report(StreamPlayerState::ended, snapshot);
    EXPECT_EQ(overlay.ticks(), 59'999);
    EXPECT_EQ(overlay.remainingText(), QStringLiteral("-0:00:00"));
}

// 59'999 ms cuts down to 59 s, so at zero the remaining text reads "-0:00:59".
TEST_F(PlayerControlViewModelTest, atZeroOfAFilmOf59999MsTheTextsRead) {
    open(playertest::film());
    report(StreamPlayerState::buffering, seekable(59'999));
    EXPECT_EQ(overlay.elapsedText(), QStringLiteral("0:00:00"));
    EXPECT_EQ(overlay.remainingText(), QStringLiteral("-0:00:59"));
}

// Opening the strip moves the default focus to it. Picking row 1 replaces the player's channel,
// closes the strip, returns the focus to the scrubber and emits channelReplaced once. Row 7 is
// outside the two given channels and changes nothing.
TEST_F(PlayerControlViewModelTest, theZappingStripMovesTheFocusAndPickingAChannelClosesIt) {
    const auto playing = playertest::live();
    open(playing);
    EXPECT_EQ(overlay.defaultFocus(), FocusType::scrubber);
    const auto other = playertest::live(QStringLiteral("Sport"));
    overlay.setZappingChannels({playing, other});
    overlay.toggleZappingChannels();
    EXPECT_TRUE(player.showingZappingChannels());
    EXPECT_EQ(overlay.defaultFocus(), FocusType::zapping);
    QSignalSpy replaced(&overlay, &PlayerControlViewModel::channelReplaced);
    overlay.playZappingChannel(1);
    EXPECT_EQ(player.channel(), other);
    EXPECT_FALSE(player.showingZappingChannels());
    EXPECT_EQ(overlay.defaultFocus(), FocusType::scrubber);
    EXPECT_EQ(replaced.count(), 1);
    overlay.playZappingChannel(7); // no such row
    EXPECT_EQ(player.channel(), other);
}

// QML can wire the overlay to the player before it sets the player's first channel.
TEST_F(PlayerControlViewModelTest, theFirstChannelSetAfterWiringIsNoReplacement) {
    // The spy is attached before wiring. The channel set after wiring is not counted as a
    // replacement, and the next one is.
    QSignalSpy replaced(&overlay, &PlayerControlViewModel::channelReplaced);
    overlay.setPlayer(&player);
    player.setChannelValue(QVariant::fromValue(playertest::live()));
    EXPECT_EQ(overlay.informationTitle(), QStringLiteral("News 24"));
    EXPECT_EQ(replaced.count(), 0);
    player.setChannel(playertest::live(QStringLiteral("Sport")));
    EXPECT_EQ(replaced.count(), 1);
}

TEST_F(PlayerControlViewModelTest, hoveringScalesTheZappingButton) {
    open(playertest::live());
    overlay.handleZappingButtonHover(true);
    // Hovering scales the button to 1.5; leaving it returns the scale to 1.0.
    EXPECT_EQ(overlay.zappingButtonScale(), 1.5);
    overlay.handleZappingButtonHover(false);
    EXPECT_EQ(overlay.zappingButtonScale(), 1.0);
}

TEST_F(PlayerControlViewModelTest, buttonsDriveTheProxy) {
    open(playertest::film());
    overlay.jumpBackward();
    overlay.jumpForward();
    overlay.scrub(12'345);
    // The jumps reach the proxy as 10 each, and scrub passes its value to setTime unchanged.
    EXPECT_EQ(scripted.calls(), (QStringList{"jumpBackward 10", "jumpForward 10", "setTime 12345"}));
}

// The dismiss handler copies the recorded calls at the moment it runs. "stop" therefore falls
// between "closing" and "dismiss", which shows that closing, with the channel and a snapshot, is
// emitted first and the player stops before the dismissal.
TEST_F(PlayerControlViewModelTest, closeHandsOverTheSnapshotThenStopsAndCloses) {
    const auto channel = playertest::film();
    open(channel);
    report(StreamPlayerState::buffering, seekable(60'000));
    QStringList order;
    QObject::connect(&overlay, &PlayerControlViewModel::closing,
                     [&](const Channel& closed, const std::optional<PlaybackSnapshot>& snapshot) {
                         EXPECT_EQ(closed, channel);
                         EXPECT_TRUE(snapshot.has_value());
                         order.append(QStringLiteral("closing"));
                     });
    QObject::connect(&player, &PlayerViewModel::dismissRequested, [&] {
        order.append(scripted.calls());
        order.append(QStringLiteral("dismiss"));
    });
    overlay.close();
    EXPECT_EQ(order, (QStringList{"closing", "stop", "dismiss"}));
}

// After an error report the overlay shows play, and a tap sends play to start the stream again.
TEST_F(PlayerControlViewModelTest, aFailingStreamShowsThePlaySymbolAndATapPlaysAgain) {
    open(playertest::live());
    report(StreamPlayerState::error, PlaybackSnapshot{});
    EXPECT_EQ(overlay.playPauseSymbol(), QStringLiteral("play.fill"));
    overlay.togglePlayPause();
    EXPECT_EQ(scripted.calls(), QStringList{"play"});
}

} // namespace
