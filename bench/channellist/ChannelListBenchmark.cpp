// Opens the section channels screen offscreen over a real database file holding one section of
// 50,000 films or of 5,000 live channels: the time from creating the screen to the first frame that
// shows its rows, the process's peak memory, and the delegates made while jumping to the end.
// Each case runs in a process of its own so that its peak memory is its own.
// Usage: bench_channel_list [films|live [count]]
#include "app/Async/AsyncDatabase.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Models/Section.hpp"
#include "app/Stores/ChannelImageStore.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "app/Utilities/ImageResource.hpp"
#include "app/Utilities/ResourceImageProvider.hpp"
#include "app/Views/Channels/CombinedChannelsViewModel.hpp"
#include "app/Views/Screen/ScreenReporter.hpp"
#include "bench/support/ChannelScreenEnvironment.hpp"
#include "bench/support/OffscreenApplication.hpp"
#include "bench/support/OffscreenTiming.hpp"
#include "database/AppDatabase.hpp"
#include "database/ChannelDao.hpp"
#include "database/PlaylistDao.hpp"
#include "database/SectionDao.hpp"
#include "platform/sql/Record.hpp"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

// Registers the statically linked plugin so that the scene's "import Taloven" can find its types.
Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using benchsupport::Clock;
using benchsupport::collect;
using benchsupport::millisecondsSince;
using TVKDB::ChannelType;

// ru_maxrss is the process's peak since it started and never goes down. The screen's figure is
// therefore how far the peak rose, not the memory the screen holds.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Gives up after 60 seconds and returns false if the condition never held.
bool processUntil(const std::function<bool()>& condition) {
    return benchsupport::processUntil(condition, 60000);
}

// One playlist with one section of `count` channels of the type.
Section seed(TVKDB::AppDatabase& database, ChannelType type, int count) {
    // The playlist, its one section and all the rows are stored in a single write below.
    TVKDB::PlaylistDao playlist;
    playlist.id = TVKDB::Uuid::random();
    playlist.name = "Bench";
    playlist.m3uUrl = "http://playlists.invalid/bench.m3u";
    const TVKDB::SectionDao section{TVKDB::Uuid::random(), "Bench section", 0, playlist.id};
    std::vector<TVKDB::ChannelDao> rows;
    rows.reserve(std::size_t(count));
    for (int number = 0; number < count; ++number) {
        TVKDB::ChannelDao row;
        row.id = TVKDB::Uuid::random();
        // Every film shares the same indexable name, while each live channel gets its own.
        row.indexableName = type == ChannelType::live ? "channel." + std::to_string(number) : "avi";
        // Order follows creation, so row N sorts at position N.
        row.order = number;
        row.url =
            "http://streams.invalid/" + std::to_string(number) + (type == ChannelType::live ? ".ts" : ".mkv");
        row.name = (type == ChannelType::live ? "Channel " : "Film ") + std::to_string(number);
        row.nameRaw = row.name;
        row.sectionId = section.id;
        row.channelType = type;
        rows.push_back(std::move(row));
    }
    database.write([&](platform::sql::Database& c) {
        platform::sql::save(c, playlist);
        TVKDB::SectionDao::insertBatch(c, {section});
        TVKDB::ChannelDao::insertBatch(c, rows);
    });
    // Only the id and name are filled in, and that is all the screen is given.
    Section value;
    value.id = RecordConversion::uuid(section.id);
    value.name = QString::fromStdString(section.name);
    return value;
}

// The page alias lets runCase reach the CombinedChannelsView, and benchSection comes from the
// context property set in runCase.
const char* sceneQml = R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

StackView {
    property alias page: page
    ChannelTypeFilter { id: filter }
    initialItem: CombinedChannelsView { id: page; section: benchSection; channelType: filter }
}
)qml";

int runCase(int argc, char** argv, ChannelType type, int count) {
    benchsupport::OffscreenApplication application(argc, argv);

    // The temporary directory and the database inside it are removed when runCase returns.
    QTemporaryDir root;
    TVKDB::AppDatabaseSettings settings;
    settings.baseDirectory = QDir(root.path()).filePath("data").toStdString();
    settings.log = [](TVKDB::LogLevel, std::string_view) {
    };
    auto appDatabase = TVKDB::AppDatabase::open(settings);
    const auto section = seed(appDatabase, type, count);
    AsyncDatabase database(appDatabase);
    // Taken after seeding and before any QML, so the later difference covers the screen alone.
    const auto beforeScreen = peakKilobytes();

    benchsupport::ChannelScreenEnvironment environment(database);
    QQmlEngine engine;
    environment.attach(engine);
    engine.rootContext()->setContextProperty("benchSection", QVariant::fromValue(section));

    QQuickWindow window;
    window.resize(900, 720);
    window.show();
    // Waits until the window is exposed so that frames can be swapped. The clock starts after
    // this, so showing the window is not timed.
    processUntil([&] { return window.isExposed(); });

    int frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    const auto start = Clock::now();
    const auto scene =
        benchsupport::loadScene(engine, window, sceneQml, QStringLiteral("qrc:/bench/ChannelList.qml"));
    if (!scene) {
        return 1;
    }
    auto* page = scene->property("page").value<QQuickItem*>();
    auto* viewModel = page->property("viewModel").value<CombinedChannelsViewModel*>();
    // Rows are found by object name, which differs between the live list and the poster grid.
    const auto rowName = type == ChannelType::live ? QStringLiteral("liveRow") : QStringLiteral("posterCell");
    const auto rowsShown = [&] {
        std::vector<QQuickItem*> rows;
        collect(window.contentItem(), rowName, rows);
        return !rows.empty();
    };
    // The screen counts as filled once the view model shows no placeholder and at least one row
    // delegate exists.
    if (!processUntil(
            [&] { return viewModel->placeholder() == CombinedChannelsPlaceholder::none && rowsShown(); })) {
        std::fprintf(stderr, "the rows never showed\n");
        return 1;
    }
    const auto framesBefore = frames;
    // One more swapped frame makes sure the found rows have been drawn before the time is read.
    processUntil([&] { return frames > framesBefore; });
    const auto firstFrame = millisecondsSince(start);
    const auto peakOpen = peakKilobytes();

    // Jumps to the end, counting the delegates alive and made.
    auto* list = page->findChild<QQuickItem*>(QStringLiteral("channelsList"));
    const auto scrollStart = Clock::now();
    constexpr int jumps = 200;
    std::size_t made = 0;
    std::size_t mostAlive = 0;
    // Jumps 1 to 199 move contentY a 200th of the content height at a time, so jump 100 lands
    // halfway down. The last jump calls positionViewAtEnd so that the view ends on the final rows.
    for (int jump = 1; jump <= jumps; ++jump) {
        if (jump == jumps) {
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
        } else {
            const auto height = list->property("contentHeight").toReal();
            list->setProperty("contentY", list->property("originY").toReal() + height * jump / jumps);
        }
        const auto framesNow = frames;
        // Waits for a frame so that the view has made its delegates for the new position.
        processUntil([&] { return frames > framesNow; });
        std::vector<QQuickItem*> rows;
        collect(list, rowName, rows);
        mostAlive = std::max(mostAlive, rows.size());
        for (auto* row : rows) {
            // The dynamic property stays on a delegate that is seen again, so only delegates not
            // counted before add to made.
            if (!row->property("benchCounted").isValid()) {
                row->setProperty("benchCounted", true);
                ++made;
            }
        }
    }
    const auto scrolled = millisecondsSince(scrollStart);

    // The screen's memory is peakOpen minus beforeScreen, both in kilobytes and divided by 1024 to
    // give MB.
    std::printf("%-6s %6d channels: first frame %8.1f ms | peak memory %7.1f MB (%+.1f MB for the screen) | "
                "%d jumps to the end %7.1f ms (%.2f ms a jump), at most %zu %s alive, %zu made\n",
                type == ChannelType::live ? "live" : "films", count, firstFrame, peakOpen / 1024.0,
                (peakOpen - beforeScreen) / 1024.0, jumps, scrolled, scrolled / jumps, mostAlive,
                qPrintable(rowName), made);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // With an argument, one case runs. "live" picks live channels and any other word picks films.
    // The count comes from atoi, which gives 0 for text that is not a number; without it, the
    // count defaults to 5,000 live channels or 50,000 films.
    if (argc >= 2) {
        const std::string kind = argv[1];
        const auto type = kind == "live" ? ChannelType::live : ChannelType::vod;
        const int count = argc >= 3 ? std::atoi(argv[2]) : (type == ChannelType::live ? 5000 : 50000);
        return runCase(argc, argv, type, count);
    }
    // Each case in its own process, for its own peak memory.
    int failures = 0;
    for (const char* kind : {"films", "live"}) {
        // Runs this same program once for each kind. Any exit code other than zero counts as a
        // failure, including a child that failed to start or crashed.
        failures += QProcess::execute(QString::fromLocal8Bit(argv[0]), {QString::fromLatin1(kind)}) != 0;
    }
    return failures;
}
