/*
 * Exercises libVLC renderer discovery and renderer switching against the real shared instance. The
 * discovery tests list the available discoverers, create one by name and start it with a pair of
 * item callbacks. They also check recreation and starting without a discoverer; no renderer is
 * ever found, so only counts and started flags are checked. The VlcRendererSwitch fixture records
 * a VlcStreamPlayer's reports through a proxy, plays the fixture file and passes a null renderer
 * item through the proxy. It then reads the report list to see whether playback stopped, restarted
 * and resumed near its earlier time and with its earlier tracks.
 */
#include "MediaTestSupport.hpp"
#include "platform/media/StreamPlayerProxy.hpp"
#include "platform/media/VlcRendererDiscovery.hpp"
#include "platform/media/VlcStreamPlayer.hpp"
#include "platform/tests/support/ProcessUntil.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using namespace platform::media;
using namespace platform::media::testing;

namespace {

// Runs the event loop for a while (no renderer ever shows on this machine).
void spin(int milliseconds) {
    // A condition that never holds makes processUntil run the event loop for the whole timeout.
    testsupport::processUntil([] { return false; }, std::chrono::milliseconds(milliseconds));
}

TEST(VlcRendererDiscovery, offersTheNetworkDiscovererAndStartsAndStopsIt) {
    // Called only for its side effect: the GUI application exists before libVLC is used.
    application();
    VlcRendererDiscovery discovery(instance());
    ASSERT_TRUE(discovery.discovererNames().contains(QStringLiteral("avahi_renderer")));
    ASSERT_TRUE(discovery.create(QStringLiteral("avahi_renderer")));
    int announcements = 0;
    // Both callbacks only count; nothing is expected to be announced here.
    discovery.start({[&](const RendererItem&) { ++announcements; },
                     [&](const RendererItem&) {
                         ++announcements;
                     }});
    EXPECT_TRUE(discovery.isStarted());
    spin(300);
    // Made again: the first one is stopped and released before.
    ASSERT_TRUE(discovery.create(QStringLiteral("avahi_renderer")));
    EXPECT_FALSE(discovery.isStarted());
    // Empty callbacks still start the new discoverer, as isStarted shows.
    discovery.start({});
    EXPECT_TRUE(discovery.isStarted());
}

TEST(VlcRendererDiscovery, anUnknownDiscovererIsNotOfferedAndFindsNothing) {
    application();
    VlcRendererDiscovery discovery(instance());
    EXPECT_FALSE(discovery.discovererNames().contains(QStringLiteral("no_such_renderer")));
    // libVLC looks the module up only when discovery starts, which then fails quietly.
    ASSERT_TRUE(discovery.create(QStringLiteral("no_such_renderer")));
    int announcements = 0;
    discovery.start({[&](const RendererItem&) { ++announcements; },
                     [&](const RendererItem&) {
                         ++announcements;
                     }});
    spin(100);
    // Zero announcements after 100 ms is the only visible sign that the unknown module found
    // nothing.
    EXPECT_EQ(announcements, 0);
}

// With no create beforehand there is nothing to start, so isStarted stays false.
TEST(VlcRendererDiscovery, startingWithoutADiscovererDoesNothing) {
    application();
    VlcRendererDiscovery discovery(instance());
    discovery.start({});
    EXPECT_FALSE(discovery.isStarted());
}

// One recorded report: either a state, or an absent state with the ticks of a time report.
struct Report {
    std::optional<StreamPlayerState> state;
    qint64 ticks = 0;
};

// A renderer handed to a media player under way restarts it on the new output where it was.
class VlcRendererSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        player = std::make_unique<VlcStreamPlayer>(instance());
        QObject::connect(&proxy, &StreamPlayerProxy::ticksReported,
                         [this](qint64 ticks, const PlaybackSnapshot&) {
                             reports.push_back({std::nullopt, ticks});
                         });
        QObject::connect(&proxy, &StreamPlayerProxy::stateReported,
                         [this](StreamPlayerState state, const PlaybackSnapshot&) {
                             reports.push_back({state, 0});
                         });
        player->attach(&proxy);
    }
    // The player is destroyed first, then the test waits for jobs queued on the shared instance,
    // so none is still pending when the next test starts.
    void TearDown() override {
        player.reset();
        instance()->waitForQueuedJobs();
    }

    // Returns the ticks of the newest time report, or -1 when none has arrived yet.
    qint64 lastTicks() const {
        for (auto it = reports.rbegin(); it != reports.rend(); ++it)
            if (!it->state)
                return it->ticks;
        return -1;
    }
    // Returns the index of the first report of the state at or after from. This lets a test look
    // only at reports made after a mark.
    std::optional<std::size_t> firstState(StreamPlayerState state, std::size_t from) const {
        for (auto i = from; i < reports.size(); ++i)
            if (reports[i].state == state)
                return i;
        return std::nullopt;
    }

    StreamPlayerProxy proxy;
    std::unique_ptr<VlcStreamPlayer> player;
    std::vector<Report> reports;
};

// No media has been started, so there is no media player to give the renderer to.
TEST_F(VlcRendererSwitch, withoutAMediaPlayerTheRendererIsRefused) {
    EXPECT_FALSE(proxy.setRendererItem(nullptr));
}

TEST_F(VlcRendererSwitch, aPlayingMediaRestartsAndGoesBackToWhereItWas) {
    proxy.switchMedia(StreamPlayerConfiguration::fromAddress(fixtureUrl()));
    // Waits until 1500 ms of the five-second fixture have played, then records the time reached
    // and the report count as a mark.
    ASSERT_TRUE(processUntil([&] { return lastTicks() >= 1500; }));
    const auto reached = lastTicks();
    const auto before = reports.size();

    ASSERT_TRUE(proxy.setRendererItem(nullptr));

    // The old playback's ended report is awaited first. A stopped report after the mark is then
    // required as proof of the restart.
    ASSERT_TRUE(processUntil([&] { return firstState(StreamPlayerState::ended, before).has_value(); }));
    const auto stopped = firstState(StreamPlayerState::stopped, before);
    ASSERT_TRUE(stopped.has_value()) << "no restart";
    // After the restart, playback went on from the time reached, not from the start.
    std::optional<qint64> firstAfter;
    // The first time report above zero after the stop shows where playback resumed. A reached time
    // of 1600 accepts 1100 or later.
    for (auto i = *stopped; i < reports.size(); ++i)
        if (!reports[i].state && reports[i].ticks > 0) {
            firstAfter = reports[i].ticks;
            break;
        }
    ASSERT_TRUE(firstAfter.has_value());
    EXPECT_GE(*firstAfter, reached - 500);
}

TEST_F(VlcRendererSwitch, theRestartKeepsTheChosenAudioAndSubtitleTracks) {
    proxy.switchMedia(StreamPlayerConfiguration::fromAddress(fixtureUrl()));
    ASSERT_TRUE(processUntil([&] { return lastTicks() >= 300; }));
    // The second tone and no subtitles, unlike the automatic choice (first tone, first subtitle).
    const auto chosen = player->snapshot();
    // Three audio entries: the off entry and the two tones, so entry 2 is the second tone.
    ASSERT_EQ(chosen.audioTracks.size(), 3);
    const int secondTone = chosen.audioTracks[2].index;
    proxy.selectAudioTrack(TrackSelection::index(secondTone));
    proxy.selectSubtitleTrack(TrackSelection::index(-1));
    ASSERT_TRUE(processUntil([&] {
        const auto now = player->snapshot();
        return now.currentAudioTrack.index == secondTone && now.currentSubtitleTrack.index == -1;
    }));
    const auto before = reports.size();

    ASSERT_TRUE(proxy.setRendererItem(nullptr));

    // Waits for a stop after the mark followed by a time report above zero, which means the
    // restarted playback is running.
    ASSERT_TRUE(processUntil([&] {
        const auto stopped = firstState(StreamPlayerState::stopped, before);
        if (!stopped)
            return false;
        for (auto i = *stopped; i < reports.size(); ++i)
            if (!reports[i].state && reports[i].ticks > 0)
                return true;
        return false;
    }));
    // libVLC takes a track choice in on its own thread, a moment after playback runs again.
    EXPECT_TRUE(processUntil(
        [&] {
            const auto now = player->snapshot();
            // Also requiring three audio entries waits until the restarted media lists its tracks
            // again.
            return now.currentAudioTrack.index == secondTone && now.currentSubtitleTrack.index == -1 &&
                   now.audioTracks.size() == 3;
        },
        std::chrono::seconds(3)));
    const auto after = player->snapshot();
    EXPECT_EQ(after.currentAudioTrack.index, secondTone);
    EXPECT_EQ(after.currentSubtitleTrack.index, -1);
}

TEST_F(VlcRendererSwitch, aStoppedMediaPlayerTakesTheRendererWithoutRestarting) {
    proxy.switchMedia(StreamPlayerConfiguration::fromAddress(fixtureUrl()));
    ASSERT_TRUE(processUntil([&] { return lastTicks() >= 500; }));
    // Once stopped, the player takes the renderer without any new report over the next 500 ms.
    proxy.stop();
    ASSERT_TRUE(processUntil([&] { return firstState(StreamPlayerState::stopped, 0).has_value(); }));
    const auto before = reports.size();
    ASSERT_TRUE(proxy.setRendererItem(nullptr));
    spin(500);
    EXPECT_EQ(reports.size(), before);
}

} // namespace
