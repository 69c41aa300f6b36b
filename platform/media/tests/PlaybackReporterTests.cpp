/*
 * Drives a ScriptedStreamPlayer attached to a StreamPlayerProxy and checks which tick and state
 * reports reach the proxy. The Reports fixture logs each ticksReported and stateReported signal as
 * text, attaches the player and then starts a media. Under test: the first opening of a media is
 * swallowed, and playing is reported only from a time 200 ms or more away from the last playing
 * report. A state is reported only when it differs from the last one reported. Proxy and player
 * detach when either is destroyed.
 */
#include "platform/media/PlaybackReporter.hpp"
#include "platform/media/ScriptedStreamPlayer.hpp"
#include "platform/media/StreamPlayerProxy.hpp"

#include <QStringList>
#include <gtest/gtest.h>

using namespace platform::media;

namespace {

// What the proxy receives from a scripted player, as text: "tick 250", "state playing".
class Reports : public ::testing::Test {
protected:
    // The log is connected before the player is attached and the media started, so every report
    // from then on is recorded.
    void SetUp() override {
        QObject::connect(&proxy, &StreamPlayerProxy::ticksReported,
                         [this](qint64 ticks, const PlaybackSnapshot&) {
                             log.append(QStringLiteral("tick %1").arg(ticks));
                         });
        QObject::connect(&proxy, &StreamPlayerProxy::stateReported,
                         [this](StreamPlayerState state, const PlaybackSnapshot&) {
                             log.append(QStringLiteral("state ") + streamPlayerStateName(state));
                         });
        player.attach(&proxy);
        player.startMedia(StreamPlayerConfiguration::fromAddress(QUrl(QStringLiteral("http://a.b/c.mkv"))));
    }

    StreamPlayerProxy proxy;
    ScriptedStreamPlayer player;
    QStringList log;
};

// Opening is dropped as the first of this media, buffering is reported, and the explicit playing
// state is not. Ticks 0 and 199 stay under 200 ms from the start; 200 reaches it and is followed
// by the playing report. Start values are applied once.
TEST_F(Reports, theFirstOpeningIsNotReportedAndPlayingComesFromTimeAfterMoreThan199Ms) {
    player.changeState(StreamPlayerState::opening);
    player.changeState(StreamPlayerState::buffering);
    player.changeState(StreamPlayerState::playing); // only time reports playing
    player.changeTime(0);
    player.changeTime(199);
    player.changeTime(200);
    player.changeTime(450);
    EXPECT_EQ(
        log, (QStringList{"state buffering", "tick 0", "tick 199", "tick 200", "state playing", "tick 450"}));
    EXPECT_EQ(player.startValuesApplied(), 1);
}

// Repeats of buffering and esAdded are dropped. The later opening is reported because only the
// first opening of a media is swallowed.
TEST_F(Reports, aStateIsReportedOnlyWhenItDiffersFromTheLastReported) {
    player.changeState(StreamPlayerState::buffering);
    player.changeState(StreamPlayerState::buffering);
    player.changeState(StreamPlayerState::esAdded);
    player.changeState(StreamPlayerState::esAdded);
    player.changeState(StreamPlayerState::opening);
    EXPECT_EQ(log, (QStringList{"state buffering", "state esAdded", "state opening"}));
}

// The reference is the time of the last playing report, 1000, not the latest tick, 5000. After the
// pause, 1150 is 150 ms from 1000 and stays silent; 1200 is 200 ms away and reports playing.
TEST_F(Reports, afterAPauseResumingReportsPlayingOnceTheTimeMovedFromTheLastPlayingReport) {
    player.changeTime(1000); // playing at 1000
    player.changeTime(5000);
    player.changeState(StreamPlayerState::paused);
    log.clear();
    player.changeTime(1150); // within 199 ms of 1000
    player.changeTime(1200); // 200 ms from 1000
    player.changeTime(5100); // already playing
    EXPECT_EQ(log, (QStringList{"tick 1150", "tick 1200", "state playing", "tick 5100"}));
    EXPECT_EQ(player.startValuesApplied(), 1); // only after the media started
}

// Distance counts in both directions. From 3000, 2801 is 199 ms back and stays silent, while 2800
// is 200 ms back and reports playing.
TEST_F(Reports, timeMovingBackwardsCountsToo) {
    player.changeTime(3000);
    player.changeState(StreamPlayerState::buffering);
    log.clear();
    player.changeTime(2801);
    player.changeTime(2800);
    EXPECT_EQ(log, (QStringList{"tick 2801", "tick 2800", "state playing"}));
}

// switchMedia resets the rules. The new media's first opening is swallowed, the reference restarts
// so 300 reports playing, and start values are applied a second time.
TEST_F(Reports, aNewMediaStartsTheRulesAfresh) {
    player.changeTime(500);
    player.changeState(StreamPlayerState::buffering);
    player.switchMedia(StreamPlayerConfiguration::fromAddress(QUrl(QStringLiteral("http://a.b/d.mkv"))));
    log.clear();
    player.changeState(StreamPlayerState::opening); // first opening of the new media
    player.changeTime(100);
    player.changeTime(300);
    EXPECT_EQ(log, (QStringList{"tick 100", "tick 300", "state playing"}));
    EXPECT_EQ(player.startValuesApplied(), 2);
}

// With no player attached, every call returns without effect, and setRendererItem returns false.
TEST(StreamPlayerProxyTest, withoutAPlayerEveryOperationDoesNothing) {
    StreamPlayerProxy proxy;
    proxy.play();
    proxy.pause();
    proxy.stop();
    proxy.jumpForward(10);
    proxy.jumpBackward(10);
    proxy.selectSubtitleTrack(TrackSelection::automatic());
    proxy.selectAudioTrack(TrackSelection::index(1));
    proxy.setTime(SeekTarget::ticks(0));
    proxy.switchMedia(StreamPlayerConfiguration::fromAddress(QUrl(QStringLiteral("http://a.b/c.ts"))));
    EXPECT_FALSE(proxy.setRendererItem(nullptr));
    EXPECT_FALSE(proxy.isAttached());
}

// Destroying the player detaches it from the proxy, so a later renderer request is refused.
TEST(StreamPlayerProxyTest, aPlayerThatGoesLeavesTheProxyDetached) {
    StreamPlayerProxy proxy;
    {
        ScriptedStreamPlayer player;
        player.attach(&proxy);
        EXPECT_TRUE(proxy.setRendererItem(nullptr));
    }
    EXPECT_FALSE(proxy.isAttached());
    EXPECT_FALSE(proxy.setRendererItem(nullptr));
}

// Destroying the proxy clears the player's pointer, so the final changeTime has no proxy to report
// to.
TEST(StreamPlayerProxyTest, aProxyThatGoesLeavesThePlayerReportingToNobody) {
    ScriptedStreamPlayer player;
    {
        StreamPlayerProxy proxy;
        player.attach(&proxy);
    }
    EXPECT_EQ(player.proxy(), nullptr);
    player.changeTime(500);
}

} // namespace
