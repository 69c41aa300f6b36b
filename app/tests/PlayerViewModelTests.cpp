/*
 * Checks the player's view-model fed by a scripted media player through the view-model's proxy.
 * The fixture sets the channel and the modal closer's starting value, attaches the player and
 * starts the channel's URL. Only then are reports scripted. The tests cover which state and time
 * reports the model keeps, the modal closer, the controls toggle, the casting banner and zapping.
 */
#include "PlayerTestChannels.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "platform/media/ScriptedStreamPlayer.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

using platform::media::PlaybackSnapshot;
using platform::media::ScriptedStreamPlayer;
using platform::media::StreamPlayerConfiguration;
using platform::media::StreamPlayerState;

namespace {

// The player's view-model fed by the scripted player through its proxy.
class PlayerViewModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The channel and the first closer value are set before attaching, so the start is not a
        // change that closes.
        model.setChannelValue(QVariant::fromValue(channel));
        model.setModalCloser(false);
        player.attach(model.proxy());
        player.startMedia(StreamPlayerConfiguration::fromAddress(QUrl(channel.url)));
    }

    Channel channel = playertest::film();
    PlayerViewModel model;
    ScriptedStreamPlayer player;
};

TEST_F(PlayerViewModelTest, startsWithNothingReported) {
    EXPECT_EQ(model.channel(), channel);
    EXPECT_EQ(model.initialAddress(), QUrl(channel.url));
    EXPECT_EQ(model.newTicks(), 0);
    EXPECT_FALSE(model.hasState());
    // Without a reported state, stateValue gives -1.
    EXPECT_EQ(model.stateValue(), -1);
    EXPECT_FALSE(model.hasPlaybackInfo());
    EXPECT_FALSE(model.shouldHideControls());
    EXPECT_FALSE(model.showingZappingChannels());
    EXPECT_FALSE(model.showsCastingBanner());
}

TEST_F(PlayerViewModelTest, takesInTheReportsByTheirRules) {
    PlaybackSnapshot snapshot;
    snapshot.length = 60'000;
    snapshot.isSeekable = true;
    player.setSnapshot(snapshot);
    player.changeState(StreamPlayerState::opening);
    EXPECT_FALSE(model.hasState()); // the first opening is not reported
    player.changeState(StreamPlayerState::buffering);
    EXPECT_EQ(model.state(), StreamPlayerState::buffering);
    EXPECT_EQ(model.playbackInfo(), snapshot);

    snapshot.position = 0.01F;
    player.setSnapshot(snapshot);
    // At 150 ticks the state stays buffering. The report at 600 ticks turns it into playing.
    player.changeTime(150);
    EXPECT_EQ(model.newTicks(), 150);
    EXPECT_EQ(model.state(), StreamPlayerState::buffering);
    player.changeTime(600);
    EXPECT_EQ(model.newTicks(), 600);
    EXPECT_EQ(model.state(), StreamPlayerState::playing);
    EXPECT_EQ(model.playbackInfo()->position, 0.01F);
    // The scripted player counts one application of the start values by the time playback runs.
    EXPECT_EQ(player.startValuesApplied(), 1);
}

TEST_F(PlayerViewModelTest, theModalCloserStopsAndClosesOnItsChangesOnly) {
    QSignalSpy dismiss(&model, &PlayerViewModel::dismissRequested);
    model.setModalCloser(false); // the same value: no change
    EXPECT_EQ(dismiss.count(), 0);
    model.setModalCloser(true);
    EXPECT_EQ(dismiss.count(), 1);
    // Turning the closer on requests a dismiss and sends stop to the media, and nothing else.
    EXPECT_EQ(player.calls(), QStringList{"stop"});
}

TEST(PlayerViewModelFirstValueTest, theFirstModalCloserValueClosesNothing) {
    PlayerViewModel model;
    QSignalSpy dismiss(&model, &PlayerViewModel::dismissRequested);
    // Without an earlier value there is no change, so even true requests no dismiss.
    model.setModalCloser(true);
    EXPECT_EQ(dismiss.count(), 0);
}

TEST_F(PlayerViewModelTest, aTapTogglesTheControls) {
    model.toggleControls();
    EXPECT_TRUE(model.shouldHideControls());
    model.toggleControls();
    EXPECT_FALSE(model.shouldHideControls());
}

TEST_F(PlayerViewModelTest, theCastingBannerShowsOnlyWithACurrentRendererThatCasts) {
    // The banner needs both a current renderer and casting on. Each case is applied on top of the
    // previous one.
    const struct {
        std::optional<QString> renderer;
        bool casting;
        bool shows;
    } cases[] = {
        {std::nullopt, true, false},
        {QStringLiteral("Living room"), false, false},
        {QStringLiteral("Living room"), true, true},
        {std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        model.setCasting(c.renderer, c.casting);
        EXPECT_EQ(model.showsCastingBanner(), c.shows);
    }
    model.setCasting(QStringLiteral("Living room"), true);
    // The renderer's name is put into the banner text.
    EXPECT_EQ(model.castingBannerText(), QStringLiteral("The player is currently casting to Living room"));
}

TEST_F(PlayerViewModelTest, zappingReplacesTheChannelButNotTheStartAddress) {
    QSignalSpy changed(&model, &PlayerViewModel::channelChanged);
    const auto next = playertest::live(QStringLiteral("Other"));
    model.setChannel(next);
    EXPECT_EQ(model.channel(), next);
    // The start address stays the first channel's URL after zapping.
    EXPECT_EQ(model.initialAddress(), QUrl(channel.url));
    model.setChannel(next);
    // Setting the same channel again emits no second channelChanged.
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
