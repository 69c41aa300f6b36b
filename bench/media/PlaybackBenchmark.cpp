// Playback benchmark (a timed program, not a test): the committed 720p fixture served from a loopback
// HTTP server into a StreamPlayerView in an offscreen window.
// - play to first frame: from switchMedia to the first frame put on the scene graph, median of runs;
// - CPU per second of playback: process CPU time over wall time while the fixture plays at 720p;
// - copies: frames libVLC displayed into the sink against frames uploaded by the item (each upload
//   is the frame's only copy after libVLC's own conversion).
#include "bench/support/BuildPaths.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/media/FrameSink.hpp"
#include "platform/media/StreamPlayerProxy.hpp"
#include "platform/media/StreamPlayerView.hpp"
#include "platform/media/VlcInstance.hpp"
#include "platform/media/VlcStreamPlayer.hpp"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlParserStatus>
#include <QQuickWindow>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <httplib.h>
#include <sys/resource.h>
#include <vector>

using namespace platform::media;

namespace {

// Sums user and system time for the whole process, so it includes the time of every thread the
// player starts. Seconds and microseconds are added separately and then combined: 1 s 600000 µs
// plus 0 s 500000 µs gives 1 + 1.1 = 2.1 s.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the Qt event loop in slices of up to 5 ms until the condition holds or the deadline passes
// (20 s by default). The last check is what is returned, so a condition met just as time runs out
// still counts as true.
template <typename Condition>
bool processUntil(Condition condition, int milliseconds = 20000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

// Members are destroyed in reverse order, so the view goes before the proxy and the window it
// refers to.
struct Playback {
    QQuickWindow window;
    StreamPlayerProxy proxy;
    std::unique_ptr<StreamPlayerView> view;

    // The window and item are 1280×720, the fixture's 720p size.
    explicit Playback(const QUrl& url) {
        window.resize(1280, 720);
        view = std::make_unique<StreamPlayerView>();
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(1280, 720));
        view->setProxy(&proxy);
        view->setSource(url);
        window.show();
    }
    // The view is made from C++, so no QML engine calls componentComplete. It is called here by
    // hand, after the clock has started.
    void start() { static_cast<QQmlParserStatus*>(view.get())->componentComplete(); }
};

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless the caller has already chosen a platform, so it runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "taloven.vlc.debug=false");
    QGuiApplication application(argc, argv);
    // A dummy audio output, so playback needs no sound device.
    auto vlc = VlcInstance::shared({QStringLiteral("--aout=dummy")});

    QFile fixture(QString::fromUtf8(benchsupport::mediaFixturePath()));
    if (!fixture.open(QIODevice::ReadOnly))
        return 1;
    // The whole fixture is read into memory once. The route serves these same bytes on every
    // request.
    const std::string bytes = fixture.readAll().toStdString();
    platform::http::testing::LoopbackServer server;
    // The handler holds bytes by reference; bytes is declared before server, so it outlives the
    // server.
    server.route("/film.mkv", [&bytes](const httplib::Request&, httplib::Response& response) {
        response.set_content(bytes, "video/x-matroska");
    });
    const QUrl url(QString::fromStdString(server.url("/film.mkv")));

    std::vector<double> firstFrame;
    // Ten runs, each with a fresh window and view. With 10 results, index size/2 = 5 gives the
    // upper of the two middle values.
    for (int run = 0; run < 10; ++run) {
        Playback playback(url);
        QElapsedTimer timer;
        timer.start();
        playback.start();
        if (!processUntil([&] { return playback.view->presentedFrames() > 0; })) {
            std::fprintf(stderr, "no frame\n");
            return 1;
        }
        firstFrame.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        // The view is destroyed, then the shared instance's queued jobs are waited on, so this
        // run's teardown doesn't overlap the next run.
        playback.view.reset();
        vlc->waitForQueuedJobs();
    }
    std::sort(firstFrame.begin(), firstFrame.end());
    std::printf("play to first frame (loopback, 720p): median %.1f ms, min %.1f ms, max %.1f ms\n",
                firstFrame[firstFrame.size() / 2], firstFrame.front(), firstFrame.back());

    Playback playback(url);
    bool ended = false;
    // Once set, ended stays true even if later states are reported.
    QObject::connect(&playback.proxy, &StreamPlayerProxy::stateReported,
                     [&ended](StreamPlayerState state, const PlaybackSnapshot&) {
                         ended = ended || state == StreamPlayerState::ended;
                     });
    QElapsedTimer wall;
    // CPU time and the wall clock start before playback starts, so both include startup as well as
    // playing.
    const double cpuBefore = cpuSeconds();
    wall.start();
    playback.start();
    processUntil([&] { return playback.view->presentedFrames() > 0; });
    // The player is taken only once a frame has been shown.
    auto* player = playback.view->player();
    // Waits up to 30 s for the end of the fixture.
    processUntil([&] { return ended; }, 30000);
    const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    // With no sink, displayed frames are printed as 0.
    const auto sink = player->frameSink();
    std::printf("720p playback: %.2f CPU seconds per second of playback (%.1f s played, %d cores)\n",
                cpu / seconds, seconds, QThread::idealThreadCount());
    std::printf("frames: %llu displayed by libVLC into the sink, %llu uploaded by the item (one copy each)\n",
                static_cast<unsigned long long>(sink ? sink->displayedFrames() : 0),
                static_cast<unsigned long long>(playback.view->presentedFrames()));
    // The view is released and VLC's queued jobs finish before main returns and the instance goes
    // away.
    playback.view.reset();
    vlc->waitForQueuedJobs();
    return 0;
}
