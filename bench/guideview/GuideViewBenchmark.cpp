// The daily guide of a section's 500 live channels, offscreen, over a real database file and the real
// programmes store: the time from creating the screen to the first frame that shows programmes, then
// the time to scroll through all rows (top to bottom) and across the day (start to end of the day, at
// the bottom), one frame per step, with the rows and programme cells made on the way. The store's
// read of the day alone is timed as well (best of five).
//
// Run without arguments it runs one process per count of stored programmes (100,000 and 1,000,000)
// and prints the figures side by side with their ratio: the day shown is the same in both, only what
// the reads skip grows. The database files are kept under build/bench-cache (one per day and count).
// Usage: bench_guide_view [count ...] | bench_guide_view --case count
#include "app/Async/AsyncDatabase.hpp"
#include "app/Environment/AppEnvironment.hpp"
#include "app/Environment/DefaultServices.hpp"
#include "app/Models/Channel.hpp"
#include "app/Stores/ChannelImageStore.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "app/Views/Guide/DailyChannelProgrammeGuideViewModel.hpp"
#include "app/tests/support/RunTask.hpp"
#include "bench/guideview/GuideViewDatabase.hpp"
#include "bench/support/BuildPaths.hpp"
#include "bench/support/OffscreenApplication.hpp"
#include "bench/support/OffscreenTiming.hpp"
#include "database/ChannelDao.hpp"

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
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using benchsupport::Clock;
using benchsupport::collect;
using benchsupport::millisecondsSince;

bool processUntil(const std::function<bool()>& condition) {
    return benchsupport::processUntil(condition, 120000);
}

// Counts the items of that name alive now, and those not seen before (marked as seen).
struct Census {
    QString name;
    std::size_t made = 0;
    std::size_t mostAlive = 0;

    void take(QQuickItem* root) {
        std::vector<QQuickItem*> items;
        collect(root, name, items);
        mostAlive = std::max(mostAlive, items.size());
        for (auto* item : items) {
            if (!item->property("benchCounted").isValid()) {
                item->setProperty("benchCounted", true);
                ++made;
            }
        }
    }
};

struct Pass {
    int steps = 0;
    double totalMs = 0;
    double worstMs = 0;
};

struct Figures {
    std::size_t programmes = 0;
    double buildSeconds = 0;
    double storeReadMs = 0;
    std::size_t rowsRead = 0;
    double firstFrameMs = 0;
    Pass down;
    Pass across;
    std::size_t rowsMade = 0;
    std::size_t cellsMade = 0;
    std::size_t mostCellsAlive = 0;
};

const char* sceneQml = R"qml(
import Taloven

DailyChannelProgrammeGuideView {
    sectionName: "News"
    channels: benchChannels
}
)qml";

int runCase(int argc, char** argv, std::size_t count) {
    benchsupport::OffscreenApplication application(argc, argv);

    Figures figures;
    bench::GuideViewDatabase file(std::filesystem::path(benchsupport::benchCacheFolder()) / "guide-view",
                                  count);
    figures.programmes = file.programmeCount();
    figures.buildSeconds = file.secondsToBuild();
    AsyncDatabase database(file.database());

    QVariantList channelValues;
    std::vector<Channel> channels;
    file.database().read([&](platform::sql::Database& c) {
        for (const auto& row :
             TVKDB::ChannelDao::bySectionAndType(c, file.sectionId(), TVKDB::ChannelType::live)) {
            channels.push_back(Channel::fromDao(row));
            channelValues.append(QVariant::fromValue(channels.back()));
        }
    });

    QTemporaryDir root;
    ProgrammesStore programmesStore(database);
    ChannelImageStore imageStore(QDir(root.path()).filePath("images").toStdString());
    AppStores stores;
    stores.programmesStore = &programmesStore;
    stores.channelImageStore = &imageStore;
    DefaultServices defaults([](std::string_view) { return std::optional<std::string>{}; });
    AppEnvironment environment(defaults, stores);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    AppEnvironment::attach(engine, environment);
    engine.rootContext()->setContextProperty("benchChannels", channelValues);

    QQuickWindow window;
    window.resize(1280, 800);
    window.show();
    processUntil([&] { return window.isExposed(); });
    int frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });

    const auto start = Clock::now();
    const auto scene =
        benchsupport::loadScene(engine, window, sceneQml, QStringLiteral("qrc:/bench/GuideView.qml"));
    if (!scene) {
        return 1;
    }
    auto* viewModel = scene->property("viewModel").value<DailyChannelProgrammeGuideViewModel*>();
    // The rows are made with their cells.
    const auto rowsShown = [&] {
        std::vector<QQuickItem*> rows;
        collect(window.contentItem(), QStringLiteral("guideRow"), rows);
        return !rows.empty();
    };
    if (!processUntil([&] {
            return !viewModel->isLoading() && !viewModel->channelsAndProgrammes().empty() && rowsShown();
        })) {
        std::fprintf(stderr, "the programmes never showed\n");
        return 1;
    }
    const auto framesBefore = frames;
    processUntil([&] { return frames > framesBefore; });
    figures.firstFrameMs = millisecondsSince(start);

    auto* grid = scene->property("grid").value<QQuickItem*>();
    Census rows{QStringLiteral("guideRow")};
    Census cells{QStringLiteral("programmeCell")};
    rows.take(grid);
    cells.take(grid);
    // One step: move the grid, wait for the frame that shows it; the census is not timed.
    const auto step = [&](Pass& pass, const char* property, double value) {
        const auto stepStart = Clock::now();
        grid->setProperty(property, value);
        const auto framesNow = frames;
        processUntil([&] { return frames > framesNow; });
        const auto ms = millisecondsSince(stepStart);
        ++pass.steps;
        pass.totalMs += ms;
        pass.worstMs = std::max(pass.worstMs, ms);
        rows.take(grid);
        cells.take(grid);
    };
    // Down through every row, two rows a frame, at the start of the day.
    const auto originY = grid->property("originY").toReal();
    const auto bottom = originY + grid->property("contentHeight").toReal() - grid->height();
    for (double y = originY + 120; y < bottom; y += 120) {
        step(figures.down, "contentY", y);
    }
    step(figures.down, "contentY", bottom);
    // Across the day at the bottom, half an hour a frame.
    const auto right = grid->property("contentWidth").toReal() - grid->width();
    for (double x = 150; x < right; x += 150) {
        step(figures.across, "contentX", x);
    }
    step(figures.across, "contentX", right);
    figures.rowsMade = rows.made;
    figures.cellsMade = cells.made;
    figures.mostCellsAlive = cells.mostAlive;

    // The store's read of the day alone.
    for (int round = 0; round < 5; ++round) {
        const auto readStart = Clock::now();
        const auto day = testsupport::runTask(programmesStore.getProgrammes(channels));
        const auto ms = millisecondsSince(readStart);
        figures.storeReadMs = round == 0 ? ms : std::min(figures.storeReadMs, ms);
        figures.rowsRead = 0;
        for (const auto& [channel, list] : day) {
            figures.rowsRead += list.size();
        }
    }

    std::printf("figures %zu %.3f %.3f %zu %.3f %d %.3f %.3f %d %.3f %.3f %zu %zu %zu\n", figures.programmes,
                figures.buildSeconds, figures.storeReadMs, figures.rowsRead, figures.firstFrameMs,
                figures.down.steps, figures.down.totalMs, figures.down.worstMs, figures.across.steps,
                figures.across.totalMs, figures.across.worstMs, figures.rowsMade, figures.cellsMade,
                figures.mostCellsAlive);
    return 0;
}

bool parse(const QString& line, Figures& figures) {
    const auto parts = line.split(' ', Qt::SkipEmptyParts);
    if (parts.size() != 15 || parts[0] != "figures") {
        return false;
    }
    figures.programmes = parts[1].toULongLong();
    figures.buildSeconds = parts[2].toDouble();
    figures.storeReadMs = parts[3].toDouble();
    figures.rowsRead = parts[4].toULongLong();
    figures.firstFrameMs = parts[5].toDouble();
    figures.down = {parts[6].toInt(), parts[7].toDouble(), parts[8].toDouble()};
    figures.across = {parts[9].toInt(), parts[10].toDouble(), parts[11].toDouble()};
    figures.rowsMade = parts[12].toULongLong();
    figures.cellsMade = parts[13].toULongLong();
    figures.mostCellsAlive = parts[14].toULongLong();
    return true;
}

void printTable(const std::vector<Figures>& runs) {
    const auto row = [&](const char* label, const std::function<double(const Figures&)>& value,
                         const char* unit, bool ratio) {
        std::printf("%-34s", label);
        for (const auto& run : runs) {
            std::printf(" %12.1f %-3s", value(run), unit);
        }
        if (ratio && runs.size() >= 2 && value(runs.front()) > 0) {
            std::printf("   x%.2f", value(runs.back()) / value(runs.front()));
        }
        std::printf("\n");
    };
    std::printf("%-34s", "stored programmes");
    for (const auto& run : runs) {
        std::printf(" %16zu", run.programmes);
    }
    std::printf("   ratio last/first\n");
    row(
        "database built in this run", [](const Figures& f) { return f.buildSeconds; }, "s", false);
    row(
        "store read of the day (best of 5)", [](const Figures& f) { return f.storeReadMs; }, "ms", true);
    row(
        "  programmes read", [](const Figures& f) { return double(f.rowsRead); }, "", false);
    row(
        "first frame with programmes", [](const Figures& f) { return f.firstFrameMs; }, "ms", true);
    row(
        "down through all rows", [](const Figures& f) { return f.down.totalMs; }, "ms", true);
    row(
        "  frames", [](const Figures& f) { return double(f.down.steps); }, "", false);
    row(
        "  worst frame", [](const Figures& f) { return f.down.worstMs; }, "ms", true);
    row(
        "across the day", [](const Figures& f) { return f.across.totalMs; }, "ms", true);
    row(
        "  frames", [](const Figures& f) { return double(f.across.steps); }, "", false);
    row(
        "  worst frame", [](const Figures& f) { return f.across.worstMs; }, "ms", true);
    row(
        "rows made", [](const Figures& f) { return double(f.rowsMade); }, "", false);
    row(
        "programme cells made", [](const Figures& f) { return double(f.cellsMade); }, "", false);
    row(
        "programme cells alive at most", [](const Figures& f) { return double(f.mostCellsAlive); }, "",
        false);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--case") {
        return runCase(argc, argv, std::size_t(std::stoull(argv[2])));
    }
    std::vector<std::size_t> counts;
    for (int i = 1; i < argc; ++i) {
        counts.push_back(std::size_t(std::stoull(argv[i])));
    }
    if (counts.empty()) {
        counts = {100000, 1000000};
    }
    // Each count in a process of its own, so that nothing warm is shared.
    std::vector<Figures> runs;
    for (const auto count : counts) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--case"), QString::number(count)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::fprintf(stderr, "the case of %zu programmes failed\n", count);
            return 1;
        }
        Figures figures;
        if (!parse(QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed(), figures)) {
            std::fprintf(stderr, "the case of %zu programmes printed no figures\n", count);
            return 1;
        }
        runs.push_back(figures);
    }
    std::printf("daily guide of %zu live channels, 1280 x 800 offscreen\n",
                bench::GuideViewDatabase::listedChannels);
    printTable(runs);
    return 0;
}
