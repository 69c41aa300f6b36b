/*
 * Runs the player's view-model over a real VlcStreamPlayer playing a fixture file, with a subtitle
 * menu and an audio menu bound to it. SetUp waits until playback runs and one more time report has
 * arrived. The tests then compare the menus' rows and checked marks with the tracks in the
 * view-model's playback snapshot. They also select tracks through the menus and wait for the
 * snapshot to follow.
 */
#include "MediaTestSupport.hpp"
#include "app/Views/Player/PlayerTrackMenu.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "platform/media/VlcStreamPlayer.hpp"

#include <gtest/gtest.h>
#include <memory>

using namespace platform::media;
using namespace platform::media::testing;

namespace {

// The player's view-model over real libVLC playing the fixture (dummy audio output), with the two
// track menus of the overlay.
class PlayerTrackSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object is set up before any Qt or media object is created.
        application();
        engine = std::make_unique<VlcStreamPlayer>(instance());
        player.setChannelValue(QVariant::fromValue(film()));
        player.setModalCloser(false);
        // The engine reports into the view-model's proxy, and commands to the proxy reach the
        // engine.
        engine->attach(player.proxy());
        subtitles.setPlayer(&player);
        subtitles.setKind(PlayerTrackMenu::Kind::Subtitles);
        audio.setPlayer(&player);
        audio.setKind(PlayerTrackMenu::Kind::Audio);
        // Starting the fixture through the proxy, not the engine, follows the path the view-model
        // itself uses.
        player.proxy()->switchMedia(StreamPlayerConfiguration::fromAddress(fixtureUrl()));
        // Playing, then one more report, which shows the start values (the first subtitle chosen).
        ASSERT_TRUE(processUntil([&] { return player.state() == StreamPlayerState::playing; }));
        // Waits for the tick value to change after playing, so the snapshot holds the start
        // values.
        const auto ticks = player.newTicks();
        ASSERT_TRUE(processUntil([&] { return player.newTicks() != ticks; }));
    }
    void TearDown() override {
        engine.reset();
        // The engine is destroyed first; the wait lets libVLC finish queued jobs before the next
        // test makes a new one.
        instance()->waitForQueuedJobs();
    }

    static Channel film() {
        Channel channel;
        channel.id = QUuid::createUuid();
        channel.name = QStringLiteral("Test pattern");
        channel.url = fixtureUrl().toString();
        channel.channelType = TVKDB::ChannelType::vod;
        return channel;
    }
    const PlaybackSnapshot& snapshot() const { return *player.playbackInfo(); }
    // Returns the track index of the first checked row. It returns -2 when no row is checked,
    // which keeps that case apart from -1, subtitles off.
    static int checkedIndex(const TrackMenuModel& items) {
        for (int row = 0; row < items.rowCount(); ++row) {
            if (items.data(items.index(row), TrackMenuModel::CheckedRole).toBool()) {
                return items.data(items.index(row), TrackMenuModel::TrackIndexRole).toInt();
            }
        }
        return -2;
    }

    PlayerViewModel player;
    std::unique_ptr<VlcStreamPlayer> engine;
    PlayerTrackMenu subtitles;
    PlayerTrackMenu audio;
};

TEST_F(PlayerTrackSwitch, TheMenusListTheFixturesTracksInThePlayersOrder) {
    // Each menu has one row per track in the snapshot, and row order matches the snapshot's order.
    ASSERT_EQ(audio.items()->rowCount(), snapshot().audioTracks.size());
    ASSERT_EQ(subtitles.items()->rowCount(), snapshot().subtitleTracks.size());
    for (int row = 0; row < audio.items()->rowCount(); ++row) {
        EXPECT_EQ(audio.items()->data(audio.items()->index(row), TrackMenuModel::TrackIndexRole).toInt(),
                  snapshot().audioTracks.at(row).index);
    }
    EXPECT_EQ(checkedIndex(*subtitles.items()), snapshot().currentSubtitleTrack.index);
    EXPECT_NE(snapshot().currentSubtitleTrack.index, -1);
}

TEST_F(PlayerTrackSwitch, ChoosingTheOtherAudioTrackChangesTheSnapshotAndMovesTheMark) {
    // The fixture must offer at least three audio tracks, since the test picks the one in row 2 as
    // differing from the current track.
    ASSERT_GE(snapshot().audioTracks.size(), 3);
    const auto first = snapshot().currentAudioTrack.index;
    const auto other = snapshot().audioTracks.at(2).index;
    ASSERT_NE(first, other);

    audio.select(other);
    ASSERT_TRUE(processUntil([&] { return snapshot().currentAudioTrack.index == other; }));
    EXPECT_EQ(checkedIndex(*audio.items()), other);
}

TEST_F(PlayerTrackSwitch, SubtitlesGoOffAndComeBack) {
    const auto track = snapshot().currentSubtitleTrack.index;
    ASSERT_NE(track, -1);

    // Index -1 turns subtitles off, and the menu then marks the off row.
    subtitles.select(-1);
    ASSERT_TRUE(processUntil([&] { return snapshot().currentSubtitleTrack.index == -1; }));
    EXPECT_EQ(checkedIndex(*subtitles.items()), -1);

    subtitles.select(track);
    ASSERT_TRUE(processUntil([&] { return snapshot().currentSubtitleTrack.index == track; }));
    EXPECT_EQ(checkedIndex(*subtitles.items()), track);
}

TEST_F(PlayerTrackSwitch, AnIndexNoLongerListedSwitchesTheKindOff) {
    // 4711 is not among the listed tracks, so selecting it turns subtitles off.
    subtitles.select(4711);
    ASSERT_TRUE(processUntil([&] { return snapshot().currentSubtitleTrack.index == -1; }));
    EXPECT_EQ(checkedIndex(*subtitles.items()), -1);
}

} // namespace
