// Types into the search tab offscreen over a library of `count` channels (default 200,000) made from
// the synthetic playlist through the app's own playlist store: "Channel 4242" one key every 100 ms,
// then, into the emptied field, "C" alone. Prints, after checking that the rows finally shown are
// those the search query answers:
//   search typing N channels: last key to final rows X ms | longest stall while typing Y ms |
//   one letter to its rows Z ms
// X runs from the last key to the first frame after the final rows reached the list; Y is the
// longest gap between two frames (an animation keeps them coming) or the longest delay of a key
// behind its time, from the first key to the frame that shows the last one typed (the frames after
// it belong to X); Z runs from the key "C" to the first frame
// after its rows reached the list.
// Usage: bench_search_typing [count]
#include "app/Async/AsyncBackend.hpp"
#include "app/Async/AsyncDatabase.hpp"
#include "app/Models/Channel.hpp"
#include "app/Models/Playlist.hpp"
#include "app/Stores/ChannelsStoreGrouping.hpp"
#include "app/Stores/PlaylistStore.hpp"
#include "app/Views/Channels/ChannelsTabViewModel.hpp"
#include "bench/parser/PlaylistGenerator.hpp"
#include "bench/support/ChannelScreenEnvironment.hpp"
#include "bench/support/OffscreenApplication.hpp"
#include "bench/support/OffscreenTiming.hpp"
#include "database/AppDatabase.hpp"
#include "database/ChannelDao.hpp"
#include "parser/URLSessionPlaylistRetriever.hpp"
#include "platform/sql/Record.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using benchsupport::Clock;
using benchsupport::millisecondsSince;

constexpr auto finalText = "Channel 4242";
constexpr int keyIntervalMs = 100;

QCoro::Task<> awaitAndQuit(QCoro::Task<> task, std::exception_ptr& failure, QEventLoop& loop) {
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    loop.quit();
}

// The synthetic playlist written to a file and stored through the playlist store.
void buildLibrary(AsyncDatabase& database, AsyncBackend& workers, const QString& root, std::size_t count) {
    const auto file = std::filesystem::path(root.toStdString()) / "library.m3u";
    bench::parser::writePlaylist(file, count);
    PlaylistStore store(database, std::make_shared<TVKParser::URLSessionPlaylistRetriever>(),
                        TVKParser::M3UParserResolver{}, nullptr, workers,
                        {QDir(root).filePath("tmp"), QDir(root).filePath("documents")});
    Playlist playlist;
    playlist.id = QUuid::createUuid();
    playlist.name = QStringLiteral("Library");
    playlist.localPath = QString::fromStdString(file.string());
    database.database().write(
        [record = playlist.toDao()](platform::sql::Database& c) { platform::sql::save(c, record); });
    QEventLoop loop;
    std::exception_ptr failure;
    auto waiter = awaitAndQuit(
        store.processPlaylist(playlist, file, [](PlaylistStore::State) -> QCoro::Task<> { co_return; }),
        failure, loop);
    loop.exec();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// What the search query answers for the text, grouped as the tab shows it.
GroupedChannels expectedRows(const TVKDB::AppDatabase& database, const std::string& text) {
    const auto rows = database.read([&](platform::sql::Database& c) {
        return TVKDB::ChannelDao::search(c, text, std::nullopt, std::nullopt);
    });
    std::vector<Channel> channels;
    channels.reserve(rows.size());
    for (const auto& row : rows) {
        channels.push_back(Channel::fromDao(row));
    }
    return ChannelsStoreGrouping::byOccurrence(std::move(channels));
}

std::vector<QUuid> idsOf(const GroupedChannels& grouped) {
    std::vector<QUuid> ids;
    for (const auto& [type, channels] : grouped) {
        for (const auto& channel : channels) {
            ids.push_back(channel.id);
        }
    }
    return ids;
}

const char* sceneQml = R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Item {
    property alias page: page
    StackView {
        anchors.fill: parent
        initialItem: SearchChannelsView { id: page }
    }
    // Keeps frames coming, so that a gap between two of them is time the window's thread was busy.
    Rectangle {
        width: 4; height: 4; color: "transparent"
        NumberAnimation on x { from: 0; to: 100; duration: 1000; loops: Animation.Infinite }
    }
}
)qml";

// Frames and the moment the shown rows became the ones waited for.
class FrameWatch {
public:
    explicit FrameWatch(QQuickWindow& window) {
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] {
            const auto now = Clock::now();
            if (m_measuring && m_lastFrame) {
                m_longestGap = std::max(m_longestGap, ms(*m_lastFrame, now));
            }
            m_lastFrame = now;
            ++m_count;
            if (m_rowsArrived && !m_shownAt) {
                m_shownAt = now;
            }
        });
    }
    static double ms(Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    }
    void startMeasuring() {
        m_measuring = true;
        m_longestGap = 0;
        m_lastFrame.reset();
    }
    void stopMeasuring() { m_measuring = false; }
    void waitFor() {
        m_rowsArrived = false;
        m_shownAt.reset();
    }
    void rowsArrived() { m_rowsArrived = true; }
    const std::optional<Clock::time_point>& shownAt() const { return m_shownAt; }
    double longestGap() const { return m_longestGap; }
    int count() const { return m_count; }

private:
    int m_count = 0;
    bool m_measuring = false;
    bool m_rowsArrived = false;
    std::optional<Clock::time_point> m_lastFrame;
    std::optional<Clock::time_point> m_shownAt;
    double m_longestGap = 0;
};

void pressKey(QQuickWindow& window, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&window, &release);
}

int keyOf(QChar character) {
    if (character.isLetter()) {
        return Qt::Key_A + (character.toUpper().unicode() - 'A');
    }
    if (character.isDigit()) {
        return Qt::Key_0 + (character.unicode() - '0');
    }
    return Qt::Key_Space;
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200000;
    benchsupport::OffscreenApplication application(argc, argv);

    QTemporaryDir root;
    TVKDB::AppDatabaseSettings settings;
    settings.baseDirectory = QDir(root.path()).filePath("data").toStdString();
    settings.log = [](TVKDB::LogLevel, std::string_view) {
    };
    const auto appDatabase = TVKDB::AppDatabase::open(settings);
    AsyncDatabase database(appDatabase);
    AsyncBackend workers;
    try {
        buildLibrary(database, workers, root.path(), count);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the library was not built: %s\n", error.what());
        return 1;
    }
    const auto finalRows = idsOf(expectedRows(appDatabase, finalText));
    const auto letterRows = idsOf(expectedRows(appDatabase, "C"));

    benchsupport::ChannelScreenEnvironment environment(database);
    QQmlEngine engine;
    environment.attach(engine);

    QQuickWindow window;
    window.resize(900, 720);
    window.show();
    benchsupport::processUntil([&] { return window.isExposed(); }, 10000);
    FrameWatch frames(window);

    const auto scene =
        benchsupport::loadScene(engine, window, sceneQml, QStringLiteral("qrc:/bench/SearchTyping.qml"));
    if (!scene) {
        return 1;
    }
    auto* page = scene->property("page").value<QQuickItem*>();
    auto* viewModel = page->property("viewModel").value<ChannelsTabViewModel*>();
    auto* field = page->findChild<QQuickItem*>(QStringLiteral("tabSearch"));
    if (!viewModel || !field) {
        std::fprintf(stderr, "the search tab did not load\n");
        return 1;
    }
    benchsupport::processUntil([&] { return viewModel->runningLoads() == 0; }, 10000);
    field->forceActiveFocus();

    std::vector<QUuid> awaited;
    QObject::connect(viewModel->groupedChannels(), &GroupedChannelsBinding::changed, [&] {
        if (idsOf(viewModel->groupedChannels()->value()) == awaited) {
            frames.rowsArrived();
        }
    });

    // The typing, one key every 100 ms.
    awaited = finalRows;
    frames.waitFor();
    frames.startMeasuring();
    const QString text = QString::fromLatin1(finalText);
    const auto typingStart = Clock::now();
    double latestKey = 0;
    Clock::time_point lastKey;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const auto due = typingStart + std::chrono::milliseconds(keyIntervalMs * index);
        while (Clock::now() < due) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        latestKey = std::max(latestKey, FrameWatch::ms(due, Clock::now()));
        lastKey = Clock::now();
        pressKey(window, keyOf(text[index]), QString(text[index]));
    }
    const auto framesAtLastKey = frames.count();
    benchsupport::processUntil([&] { return frames.count() > framesAtLastKey; }, 120000);
    frames.stopMeasuring();
    if (!benchsupport::processUntil([&] { return frames.shownAt().has_value(); }, 120000)) {
        std::fprintf(stderr, "the rows of \"%s\" never showed\n", finalText);
        return 1;
    }
    const auto lastKeyToRows = FrameWatch::ms(lastKey, *frames.shownAt());
    const auto longestStall = std::max(frames.longestGap(), latestKey);
    benchsupport::processUntil([&] { return viewModel->runningLoads() == 0; }, 120000);
    if (idsOf(viewModel->groupedChannels()->value()) != finalRows || viewModel->searchText() != text) {
        std::fprintf(stderr, "the rows shown are not those of \"%s\"\n", finalText);
        return 1;
    }

    // One letter into the emptied field.
    pressKey(window, Qt::Key_Escape, QString());
    benchsupport::processUntil(
        [&] { return viewModel->runningLoads() == 0 && viewModel->groupedChannels()->value().empty(); },
        120000);
    benchsupport::processUntil([] { return false; }, 300);
    awaited = letterRows;
    frames.waitFor();
    const auto letterStart = Clock::now();
    pressKey(window, Qt::Key_C, QStringLiteral("C"));
    if (!benchsupport::processUntil([&] { return frames.shownAt().has_value(); }, 120000)) {
        std::fprintf(stderr, "the rows of \"C\" never showed\n");
        return 1;
    }
    const auto letterToRows = FrameWatch::ms(letterStart, *frames.shownAt());
    benchsupport::processUntil([&] { return viewModel->runningLoads() == 0; }, 120000);
    if (idsOf(viewModel->groupedChannels()->value()) != letterRows) {
        std::fprintf(stderr, "the rows shown are not those of \"C\"\n");
        return 1;
    }

    std::printf("search typing %zu channels: last key to final rows %.0f ms | longest stall while typing "
                "%.0f ms | one letter to its rows %.0f ms\n",
                count, lastKeyToRows, longestStall, letterToRows);
    return 0;
}
