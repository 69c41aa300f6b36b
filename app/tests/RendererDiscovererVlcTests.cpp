/*
 * Tests the renderer discoverer against this machine's libVLC, where no renderer is ever found.
 * The tests cover three cases: the default discoverer starting and stopping without logging, a
 * name taken from the environment setting, and the errors an unknown discoverer or renderer logs
 * while a real player keeps playing. Each test logs through the capture's reporter, so the exact
 * logged lines can be compared.
 */
#include "MediaTestSupport.hpp"
#include "RendererLogCapture.hpp"
#include "app/RendererDiscoverer.hpp"
#include "platform/media/VlcRendererDiscovery.hpp"
#include "platform/media/VlcStreamPlayer.hpp"

#include <gtest/gtest.h>
#include <memory>

using namespace platform::media;
using namespace platform::media::testing;

namespace {

// The discoverer over this machine's libVLC, where no renderer shows.
class RendererDiscovererVlc : public ::testing::Test {
protected:
    void SetUp() override {
        // The application and the shared libVLC instance are created before any test body runs.
        application();
        instance();
        // With the setting cleared, configuredDiscovererName falls back to its default name.
        qunsetenv(RendererDiscoverer::discovererSetting);
        // Drops any lines logged while the fixture was being set up, so each test sees only its
        // own lines.
        log.take();
    }
    // One test sets the variable, so it is cleared again here and does not leak into later tests.
    void TearDown() override { qunsetenv(RendererDiscoverer::discovererSetting); }

    RendererLogCapture log;
};

TEST_F(RendererDiscovererVlc, theConfiguredDiscovererStartsAndStopsWithTheScreen) {
    EXPECT_EQ(RendererDiscoverer::configuredDiscovererName(), QStringLiteral("avahi_renderer"));
    {
        // The discoverer lives in this inner scope so that its destructor, and any stop it
        // performs, runs before the log is checked.
        RendererDiscoverer discoverer;
        discoverer.setReporter(log.reporter());
        discoverer.classBegin();
        discoverer.componentComplete();
        EXPECT_TRUE(discoverer.isDiscovering());
        // The predicate is never true, so this just processes events for the full 300 ms and gives
        // discovery time to report.
        processUntil([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_FALSE(discoverer.hasRenderers());
    }
    EXPECT_EQ(log.take(), QStringList{});
}

TEST_F(RendererDiscovererVlc, theSettingNamesTheDiscoverer) {
    qputenv(RendererDiscoverer::discovererSetting, "no_such_renderer");
    EXPECT_EQ(RendererDiscoverer::configuredDiscovererName(), QStringLiteral("no_such_renderer"));
    RendererDiscoverer discoverer;
    discoverer.setReporter(log.reporter());
    discoverer.classBegin();
    // componentComplete reads the setting and starts the discovery it names; an unknown name logs
    // an error and leaves discovery off.
    discoverer.componentComplete();
    EXPECT_FALSE(discoverer.isDiscovering());
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("error cannot find discoverer for no_such_renderer")});
}

TEST_F(RendererDiscovererVlc, anUnknownDiscovererLeavesThePlayerPlaying) {
    VlcStreamPlayer player(instance());
    StreamPlayerProxy proxy;
    qint64 ticks = 0;
    QObject::connect(&proxy, &StreamPlayerProxy::ticksReported,
                     [&](qint64 value, const PlaybackSnapshot&) { ticks = value; });
    player.attach(&proxy);
    proxy.switchMedia(StreamPlayerConfiguration::fromAddress(fixtureUrl()));
    // Playback must already be ticking before the discoverer is involved; otherwise the later
    // progress check would prove nothing.
    ASSERT_TRUE(processUntil([&] { return ticks > 0; }));

    RendererDiscoverer discoverer;
    discoverer.setReporter(log.reporter());
    discoverer.start(std::make_unique<VlcRendererDiscovery>(instance()), QStringLiteral("no_such_renderer"));
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("error cannot find discoverer for no_such_renderer")});
    discoverer.cast(QStringLiteral("Kitchen"), &proxy);
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("error cannot cast: renderer Kitchen not found")});

    const auto reached = ticks;
    // Playback must advance by more than 500 ticks beyond where it stood, despite both errors.
    EXPECT_TRUE(processUntil([&] { return ticks > reached + 500; }));
    // Back to the device while on it: libVLC takes it, nothing changes.
    discoverer.uncast(&proxy);
    EXPECT_EQ(log.take(), QStringList{});
    EXPECT_FALSE(discoverer.isCasting());
    // Detaches the proxy before the player and proxy go out of scope.
    player.attach(nullptr);
}

} // namespace
