/*
 * Runs a VlcStreamPlayer on the real libVLC instance against the five-second fixture file and a
 * loopback HTTP server, checking what reaches a StreamPlayerProxy. The fixture records each tick
 * and state report with its snapshot and the thread it arrived on. Tests cover report order and
 * threading, the snapshot's tracks and statistics, track and seek handling, the media's end,
 * failing addresses, media switching, teardown while a stream opens, stop and play, and the frame
 * sink's size. The StreamPlayerView tests place the player item in a QQuickWindow and grab the
 * window to measure the fitted picture.
 */
#include "MediaTestSupport.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/media/StreamPlayerProxy.hpp"
#include "platform/media/StreamPlayerView.hpp"
#include "platform/media/VlcStreamPlayer.hpp"

#include <QQmlParserStatus>
#include <QQuickWindow>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

using namespace platform::media;
using namespace platform::media::testing;
using platform::http::testing::LoopbackServer;
using platform::http::testing::ScriptedAnswer;

namespace {

struct Report {
    std::optional<StreamPlayerState> state; // absent: a tick
    qint64 ticks = 0;
    PlaybackSnapshot snapshot;
    // Set in the slot by comparing the current thread with the application's thread.
    bool onMainThread = false;
};

// A libVLC media player on the fixture with the dummy audio output, recording its reports.
class VlcStreamPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        player = std::make_unique<VlcStreamPlayer>(instance());
        QObject::connect(
            &proxy, &StreamPlayerProxy::ticksReported, [this](qint64 ticks, const PlaybackSnapshot& s) {
                reports.push_back({std::nullopt, ticks, s, QThread::currentThread() == qApp->thread()});
            });
        QObject::connect(&proxy, &StreamPlayerProxy::stateReported,
                         [this](StreamPlayerState state, const PlaybackSnapshot& s) {
                             reports.push_back({state, 0, s, QThread::currentThread() == qApp->thread()});
                         });
        player->attach(&proxy);
    }
    void TearDown() override {
        player.reset();
        instance()->waitForQueuedJobs();
    }

    // Returns the states in arrival order, leaving out tick reports.
    std::vector<StreamPlayerState> states() const {
        std::vector<StreamPlayerState> result;
        for (const auto& report : reports)
            if (report.state)
                result.push_back(*report.state);
        return result;
    }
    bool reported(StreamPlayerState state) const {
        const auto all = states();
        return std::find(all.begin(), all.end(), state) != all.end();
    }
    // Like reported, but searches only the reports from index first on.
    bool reportedSince(StreamPlayerState state, std::size_t first) const {
        for (auto i = first; i < reports.size(); ++i)
            if (reports[i].state == state)
                return true;
        return false;
    }
    qint64 lastTicks() const {
        for (auto it = reports.rbegin(); it != reports.rend(); ++it)
            if (!it->state)
                return it->ticks;
        return -1;
    }
    // Media is always started through the proxy with the configuration's defaults, as a user of
    // the proxy would start it.
    void play(const QUrl& url) { proxy.switchMedia(StreamPlayerConfiguration::fromAddress(url)); }

    StreamPlayerProxy proxy;
    std::unique_ptr<VlcStreamPlayer> player;
    std::vector<Report> reports;
};

TEST_F(VlcStreamPlayerTest, statesArriveInOrderOnTheMainThreadWithoutTheFirstOpening) {
    play(fixtureUrl());
    ASSERT_TRUE(processUntil([&] { return reported(StreamPlayerState::playing); }));
    const auto all = states();
    // The first reported state must not be opening, since the first opening of a media is
    // swallowed.
    EXPECT_NE(all.front(), StreamPlayerState::opening);
    for (const auto& report : reports)
        EXPECT_TRUE(report.onMainThread);
    // Playing comes from a time report more than 199 ms in, carrying that report's snapshot.
    const auto playing = std::find_if(reports.begin(), reports.end(),
                                      [](const Report& r) { return r.state == StreamPlayerState::playing; });
    // Playing can never be the first report, because it follows the time report that caused it.
    // That tick must be over 199 ms and carry an equal snapshot.
    ASSERT_NE(playing, reports.begin());
    const auto& tick = *std::prev(playing);
    EXPECT_FALSE(tick.state.has_value());
    EXPECT_GT(tick.ticks, 199);
    EXPECT_EQ(tick.snapshot, playing->snapshot);
    // A state is never reported twice in a row.
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_NE(all[i], all[i - 1]);
}

TEST_F(VlcStreamPlayerTest, theSnapshotListsTheFixturesTracksAndTheFirstSubtitleIsChosen) {
    play(fixtureUrl());
    ASSERT_TRUE(processUntil([&] { return reported(StreamPlayerState::playing); }));
    // The start values (time 0, automatic tracks) are applied right after the playing report; the
    // media goes on from its beginning.
    // libVLC takes a track choice in on its own thread, a moment later.
    ASSERT_TRUE(processUntil([&] {
        // Polls the newest snapshot until the position has moved and a subtitle track is chosen.
        const auto& last = reports.back().snapshot;
        return last.position > 0.0F && last.currentSubtitleTrack.index != -1;
    }));
    const auto& snapshot = reports.back().snapshot;
    EXPECT_EQ(snapshot.configuration.url, fixtureUrl());
    // The fixture lasts five seconds, so its length is 5000 ms give or take 100.
    EXPECT_NEAR(snapshot.length, 5000, 100);
    EXPECT_TRUE(snapshot.isSeekable);
    EXPECT_FLOAT_EQ(snapshot.playbackRate, 1.0F);
    ASSERT_EQ(snapshot.audioTracks.size(), 3); // off entry and two tones
    EXPECT_EQ(snapshot.audioTracks.front().index, -1);
    ASSERT_EQ(snapshot.subtitleTracks.size(), 2); // off entry and one
    EXPECT_EQ(snapshot.subtitleTracks.front().index, -1);
    // The automatic choice takes, in both lists, the first real entry after the off entry.
    EXPECT_EQ(snapshot.currentSubtitleTrack, snapshot.subtitleTracks[1]);
    EXPECT_EQ(snapshot.currentAudioTrack, snapshot.audioTracks[1]);
    EXPECT_GT(snapshot.statistics.readBytes, 0);
}

TEST_F(VlcStreamPlayerTest, aSubtitleTrackNoLongerListedSwitchesSubtitlesOff) {
    play(fixtureUrl());
    ASSERT_TRUE(processUntil([&] { return reported(StreamPlayerState::playing); }));
    // Index 999 is not listed, so the selection resolves to -1 and subtitles go off, showing the
    // Disable title.
    proxy.selectSubtitleTrack(TrackSelection::index(999));
    ASSERT_TRUE(processUntil([&] { return player->snapshot().currentSubtitleTrack.index == -1; }));
    EXPECT_EQ(player->snapshot().currentSubtitleTrack.title, QStringLiteral("Disable"));
}

TEST_F(VlcStreamPlayerTest, pauseAndSeekWork) {
    play(fixtureUrl());
    ASSERT_TRUE(processUntil([&] { return reported(StreamPlayerState::playing); }));
    proxy.pause();
    // A time change libVLC sent before pausing can still report playing afterwards.
    ASSERT_TRUE(processUntil([&] { return reportedSince(StreamPlayerState::paused, 0); }));
    // The seek is issued while paused and play follows. Ticks reaching 3500 show the seek worked,
    // and the last state must be playing again.
    proxy.setTime(SeekTarget::ticks(3500));
    proxy.play();
    ASSERT_TRUE(processUntil([&] { return lastTicks() >= 3500; }));
    EXPECT_EQ(states().back(), StreamPlayerState::playing);
}

TEST_F(VlcStreamPlayerTest, seekTargetsPastTheLengthAreIgnored) {
    play(fixtureUrl());
    ASSERT_TRUE(processUntil([&] { return reported(StreamPlayerState::playing); }));
    proxy.pause();
    ASSERT_TRUE(processUntil([&] { return reportedSince(StreamPlayerState::paused, 0); }));
    // Up to 200 ms of event processing lets pending reports arrive before the position is sampled.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    const auto before = player->snapshot().position;
    // 90 s is past the 5 s length and -1 is negative, so both resolve to nothing. The position may
    // drift by at most 0.05.
    proxy.setTime(SeekTarget::seconds(90));
    proxy.setTime(SeekTarget::ticks(-1));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_NEAR(player->snapshot().position, before, 0.05);
}

TEST_F(VlcStreamPlayerTest, theMediaPlaysToItsEnd) {
    play(fixtureUrl());
    ASSERT_TRUE(processUntil([&] { return reported(StreamPlayerState::playing); }));
    // Seeking to 4500 leaves half a second to play, so ended arrives quickly.
    proxy.setTime(SeekTarget::ticks(4500));
    ASSERT_TRUE(processUntil([&] { return reported(StreamPlayerState::ended); }));
}

TEST_F(VlcStreamPlayerTest, aMissingStreamEndsInError) {
    LoopbackServer server;
    // Every request is answered with 404, so the stream cannot open; it must end in error without
    // ever reporting playing.
    server.setFallback(ScriptedAnswer::bytes(404, "not found", "text/plain"));
    play(QUrl(QString::fromStdString(server.url("/live/missing.ts"))));
    ASSERT_TRUE(processUntil([&] { return reported(StreamPlayerState::error); }));
    EXPECT_FALSE(reported(StreamPlayerState::playing));
}

TEST_F(VlcStreamPlayerTest, anAddressThatIsNoAddressEndsInError) {
    for (const auto* text : {"", "no address at all", "nosuchscheme://host/stream"}) {
        // Each address gets a fresh report list.
        reports.clear();
        play(QUrl(QString::fromLatin1(text)));
        EXPECT_TRUE(reports.empty()); // reported later, like any stream's failure
        ASSERT_TRUE(processUntil([&] { return reported(StreamPlayerState::error); })) << text;
        proxy.play(); // nothing to play: does nothing
    }
}

TEST_F(VlcStreamPlayerTest, switchingMediaDropsTheOldPlayersEvents) {
    LoopbackServer server;
    server.setFallback(ScriptedAnswer::bytes(404, "not found", "text/plain"));
    // The failing address is replaced at once, and its error must never reach the proxy.
    play(QUrl(QString::fromStdString(server.url("/a.ts"))));
    play(fixtureUrl());
    ASSERT_TRUE(processUntil([&] { return reported(StreamPlayerState::playing); }));
    EXPECT_FALSE(reported(StreamPlayerState::error));
}

TEST_F(VlcStreamPlayerTest, thePlayerGoesCleanlyWhileAStreamIsOpening) {
    LoopbackServer server;
    // The server holds the request, so the stream stays in opening until release.
    server.setFallback(ScriptedAnswer::holdThen(ScriptedAnswer::bytes(404, "", "text/plain")));
    play(QUrl(QString::fromStdString(server.url("/slow.ts"))));
    ASSERT_TRUE(server.waitForRequests(1));
    player.reset(); // returns at once: the stop waits on the instance's thread
    EXPECT_FALSE(proxy.isAttached());
    // The held 404 is let through only after the player is gone, and any error it causes must not
    // be reported.
    server.release();
    instance()->waitForQueuedJobs();
    QCoreApplication::processEvents();
    EXPECT_TRUE(reports.empty() || !reported(StreamPlayerState::error));
}

TEST_F(VlcStreamPlayerTest, thePlayerGoesCleanlyRightAfterStartingALocalFile) {
    // Five rounds of create, start and destroy with one event pass between them, so each
    // destruction happens while the file is still starting.
    for (int i = 0; i < 5; ++i) {
        player = std::make_unique<VlcStreamPlayer>(instance());
        player->attach(&proxy);
        play(fixtureUrl());
        QCoreApplication::processEvents();
        player.reset();
    }
    // Lets the queued stop jobs and their posted events run before the fixture's TearDown.
    instance()->waitForQueuedJobs();
    QCoreApplication::processEvents();
}

TEST_F(VlcStreamPlayerTest, stopDoesNotBlockAndReportsStopped) {
    play(fixtureUrl());
    ASSERT_TRUE(processUntil([&] { return reported(StreamPlayerState::playing); }));
    proxy.stop();
    ASSERT_TRUE(processUntil([&] { return reported(StreamPlayerState::stopped); }));
}

TEST_F(VlcStreamPlayerTest, aStopFollowedAtOnceByPlayEndsPlaying) {
    play(fixtureUrl());
    ASSERT_TRUE(processUntil([&] { return reported(StreamPlayerState::playing); }));
    const auto before = reports.size();
    // stop and play are sent back to back. The wait lets the queued work run before polling for a
    // stopped report after the mark, followed by a tick above zero.
    proxy.stop();
    proxy.play();
    instance()->waitForQueuedJobs();
    // Playing again means time reports from a new start after the stop.
    ASSERT_TRUE(processUntil(
        [&] {
            const auto stopped =
                std::find_if(reports.begin() + static_cast<std::ptrdiff_t>(before), reports.end(),
                             [](const Report& r) { return r.state == StreamPlayerState::stopped; });
            return stopped != reports.end() && std::any_of(stopped, reports.end(), [](const Report& r) {
                       return !r.state && r.ticks > 0;
                   });
        },
        std::chrono::seconds(5)));
}

TEST_F(VlcStreamPlayerTest, theSinksPictureIsTheVideosOwnSize) {
    play(fixtureUrl());
    ASSERT_TRUE(processUntil([&] { return reported(StreamPlayerState::playing); }));
    // The sink must exist once playing. Its pictureSize is polled because it can change as frames
    // arrive.
    const auto sink = player->frameSink();
    ASSERT_TRUE(sink);
    // libVLC may hand the decoder's taller buffer (rounded up rows) with the picture scaled into it.
    EXPECT_TRUE(
        processUntil([&] { return sink->pictureSize() == QSize(1280, 720); }, std::chrono::seconds(5)))
        << sink->pictureSize().width() << "x" << sink->pictureSize().height();
}

// libVLC 3 takes the subtitles' look per instance: 14 points, white, in the system font.
TEST(VlcInstanceTest, subtitlesAreDrawnAt14PointsInWhite) {
    application();
    const auto vlc = instance();
    // get() must hold a libVLC handle, and exactly one font argument must be among the instance's
    // arguments.
    ASSERT_NE(vlc->get(), nullptr);
    EXPECT_TRUE(vlc->arguments().contains(QStringLiteral("--freetype-fontsize=14")));
    EXPECT_TRUE(vlc->arguments().contains(QStringLiteral("--freetype-color=16777215")));
    EXPECT_EQ(vlc->arguments().filter(QStringLiteral("--freetype-font=")).size(), 1);
}

// A player item filling a window of that size, playing the fixture.
struct PlayingWindow {
    explicit PlayingWindow(QSize size) {
        window.resize(size);
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(size));
        view->setProxy(&proxy);
        view->setSource(fixtureUrl());
        // Called by hand because no QML engine builds the item; the setters run first, as they
        // would under QML.
        static_cast<QQmlParserStatus*>(view.get())->componentComplete();
        window.show();
    }

    QQuickWindow window;
    StreamPlayerProxy proxy;
    // Held by pointer so a test can destroy the item before the window and the proxy.
    std::unique_ptr<StreamPlayerView> view = std::make_unique<StreamPlayerView>();
};

// The item: frames reach the scene graph, fitted on black.
TEST(StreamPlayerViewTest, framesReachTheItem) {
    application();
    auto vlc = instance();
    PlayingWindow playing(QSize(320, 240));
    // The names bind to playing's members, so view.reset() below destroys the item itself.
    auto& [window, proxy, view] = playing;
    ASSERT_TRUE(processUntil([&] { return view->presentedFrames() >= 3; }));
    EXPECT_TRUE(proxy.isAttached());
    const QImage shot = window.grabWindow();
    // 1280x720 fitted into 320x240: black bars above and below, the pattern in the middle.
    EXPECT_EQ(shot.pixelColor(160, 5), QColor(Qt::black));
    int coloured = 0;
    // Sampling every 8th pixel of the middle row gives 40 samples, and more than 20 of them must
    // be non-black.
    for (int x = 0; x < 320; x += 8)
        coloured += shot.pixelColor(x, 120) != QColor(Qt::black) ? 1 : 0;
    EXPECT_GT(coloured, 20);
    // Destroying the item must detach the proxy. The wait then lets the instance's queued jobs
    // finish.
    view.reset();
    EXPECT_FALSE(proxy.isAttached());
    vlc->waitForQueuedJobs();
}

// A 16:9 picture fitted into 1100 x 720 is 1100 x 619 and sits centred, whatever rows the decoder
// added to its buffer.
TEST(StreamPlayerViewTest, thePictureKeepsTheVideosAspectAndSitsCentred) {
    application();
    auto vlc = instance();
    PlayingWindow playing(QSize(1100, 720));
    auto& [window, proxy, view] = playing;
    // Rows that hold anything but black: the picture (the pattern has no black row of its own).
    const auto pictureRows = [&] {
        const QImage shot = window.grabWindow();
        int first = -1;
        int last = -1;
        for (int y = 0; y < shot.height(); ++y) {
            bool dark = true;
            for (int x = 0; x < shot.width() && dark; x += 4)
                dark = qGray(shot.pixel(x, y)) < 16;
            if (!dark) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
        return std::pair{first, last};
    };
    std::pair<int, int> rows;
    ASSERT_TRUE(processUntil(
        [&] {
            if (view->presentedFrames() < 3)
                return false;
            rows = pictureRows();
            // Polling continues until the picture spans at most 621 rows, two more than the
            // expected 619.
            return rows.first >= 0 && rows.second - rows.first + 1 <= 621;
        },
        std::chrono::seconds(10)))
        << rows.first << ".." << rows.second;
    // 1100 * 9 / 16 = 618.75, about 619 rows. Centred in 720 rows, the top sits at (720 - 619) / 2
    // = 50.
    EXPECT_NEAR(rows.second - rows.first + 1, 619, 2);
    EXPECT_NEAR(rows.first, (720 - 619) / 2, 2);
    view.reset();
    vlc->waitForQueuedJobs();
}

} // namespace

namespace {

// Repeats the teardown-while-opening check through the item: destroying the item must detach the
// proxy while the server still holds the request.
TEST(StreamPlayerViewTest, theItemGoesCleanlyWhileItsStreamIsOpening) {
    application();
    auto vlc = instance();
    LoopbackServer server;
    server.setFallback(ScriptedAnswer::holdThen(ScriptedAnswer::bytes(404, "", "text/plain")));
    QQuickWindow window;
    StreamPlayerProxy proxy;
    auto view = std::make_unique<StreamPlayerView>();
    view->setParentItem(window.contentItem());
    view->setProxy(&proxy);
    view->setSource(QUrl(QString::fromStdString(server.url("/live/held.ts"))));
    static_cast<QQmlParserStatus*>(view.get())->componentComplete();
    window.show();
    ASSERT_TRUE(server.waitForRequests(1));
    view.reset();
    EXPECT_FALSE(proxy.isAttached());
    proxy.play(); // nothing attached: does nothing
    // The held answer is sent only after the item is gone.
    server.release();
    vlc->waitForQueuedJobs();
    QCoreApplication::processEvents();
}

} // namespace
