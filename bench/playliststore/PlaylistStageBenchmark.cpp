// The stages of adding a 200,000-entry playlist, each timed on its own with the calls the store makes:
// download from loopback, parser choice and parse, conversion, the release of the parsed list, and
// inside the one write the sections and channels, the planner statistics and the commit; then the
// release of the records and the log's copy into the file by the pool's checkpointer (off the add's
// path). Side by side in each run, into fresh files:
// - A: a file made before with SQLite's 4 KiB pages (existing databases keep them);
// - B: a file the app makes now, with 16 KiB pages.
// Best of several runs per stage; the load average is printed with each run.
// Usage: bench_playlist_store_stages [entries] [runs]
#include "app/Stores/PlaylistStoreBatch.hpp"
#include "app/Stores/PlaylistStoreRecords.hpp"
#include "bench/playliststore/BenchPlaylist.hpp"
#include "database/AppDatabase.hpp"
#include "parser/M3UParserResolver.hpp"
#include "parser/URLSessionPlaylistRetriever.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/sql/DatabasePool.hpp"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Parsed = std::vector<TVKParser::ParserSection>;

double millisecondsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double loadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = 0;
    file >> load;
    return load;
}

class Stages {
public:
    void add(const std::string& name, double milliseconds) {
        if (std::find(m_order.begin(), m_order.end(), name) == m_order.end())
            m_order.push_back(name);
        auto& best = m_best[name];
        best = best == 0 ? milliseconds : std::min(best, milliseconds);
        m_last[name] = milliseconds;
    }
    void printLast(int run) const {
        std::printf("run %d:", run);
        for (const auto& name : m_order)
            std::printf(" %s %.0f;", name.c_str(), m_last.at(name));
        std::printf(" (load %.1f)\n", loadAverage());
    }
    void printBest() const {
        for (const auto& name : m_order)
            std::printf("  %-26s %8.1f ms\n", name.c_str(), m_best.at(name));
        const double common = onPath("");
        const double a = common + onPath("A ");
        const double b = common + onPath("B ");
        std::printf("  on the add's path, A (4 KiB pages):   %8.1f ms\n", a);
        std::printf("  on the add's path, B (16 KiB pages):  %8.1f ms\n", b);
        std::printf("  ratio A / B: %.2f\n", a / b);
    }

private:
    // The best times of the stages with this prefix ("" for the common ones) on the add's path.
    double onPath(const std::string& prefix) const {
        double sum = 0;
        for (const auto& name : m_order) {
            const bool common = name.rfind("A ", 0) != 0 && name.rfind("B ", 0) != 0;
            const bool matches = prefix.empty() ? common : name.rfind(prefix, 0) == 0;
            if (matches && name.find("off path") == std::string::npos)
                sum += m_best.at(name);
        }
        return sum;
    }

    std::vector<std::string> m_order;
    std::map<std::string, double> m_best;
    std::map<std::string, double> m_last;
};

struct Store {
    QTemporaryDir root;
    TVKDB::AppDatabase database;
    platform::sql::DatabasePool* pool = nullptr;
    TVKDB::PlaylistDao record;

    Store(const std::string& address, bool smallPages)
        : database(open(root, smallPages)) {
        pool = dynamic_cast<platform::sql::DatabasePool*>(&database.dbWriter());
        record.id = TVKDB::Uuid::random();
        record.name = "Provider";
        record.m3uUrl = address;
        record.playlistProcessingState = TVKDB::PlaylistProcesingState::downloading;
    }

    static TVKDB::AppDatabase open(const QTemporaryDir& root, bool smallPages) {
        TVKDB::AppDatabaseSettings settings;
        settings.baseDirectory = QDir(root.path()).filePath("data").toStdString();
        settings.log = [](TVKDB::LogLevel, std::string_view) {
        };
        if (smallPages) {
            // A file made before the larger pages: SQLite's default, already in write-ahead logging.
            const auto file = TVKDB::AppDatabase::databasePath(settings.baseDirectory);
            std::filesystem::create_directories(file.parent_path());
            sqlite3* handle = nullptr;
            sqlite3_open(file.c_str(), &handle);
            sqlite3_exec(
                handle,
                "PRAGMA page_size = 4096; PRAGMA journal_mode = WAL; CREATE TABLE t (x); DROP TABLE t;",
                nullptr, nullptr, nullptr);
            sqlite3_close(handle);
        }
        auto database = TVKDB::AppDatabase::open(settings);
        // The schema is made before any clock starts.
        database.read(
            [](platform::sql::Database& c) { return c.fetchInt("SELECT COUNT(*) FROM DbPlaylist"); });
        return database;
    }
};

// The store's steps after the parse, each timed.
void convertAndWrite(Parsed parsed, Store& store, const std::string& form, Stages& stages) {
    auto start = Clock::now();
    auto batch = PlaylistStoreBatch::convert(parsed, store.record.id);
    stages.add(form + "convert", millisecondsSince(start));
    start = Clock::now();
    parsed = {};
    stages.add(form + "free parsed", millisecondsSince(start));

    const auto checkpoints = store.pool ? store.pool->checkpointCount() : 0;
    Clock::time_point closureEnd;
    start = Clock::now();
    store.database.write([&](platform::sql::Database& c) {
        auto step = Clock::now();
        TVKDB::SectionDao::insertBatch(c, batch.sections);
        TVKDB::ChannelDao::insertBatch(c, batch.channels);
        stages.add(form + "insert", millisecondsSince(step));
        step = Clock::now();
        TVKDB::AppDatabase::optimize(c);
        stages.add(form + "optimize", millisecondsSince(step));
        closureEnd = Clock::now();
    });
    stages.add(form + "commit", millisecondsSince(closureEnd));

    start = Clock::now();
    store.database.write([&](platform::sql::Database& c) { PlaylistStoreRecords::update(c, store.record); });
    stages.add(form + "state save", millisecondsSince(start));
    start = Clock::now();
    batch = {};
    stages.add(form + "free records", millisecondsSince(start));

    while (store.pool && store.pool->checkpointCount() == checkpoints &&
           millisecondsSince(closureEnd) < 30000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stages.add(form + "checkpoint (off path)", millisecondsSince(closureEnd));
}

void runOnce(const std::string& address, Stages& stages) {
    Store a(address, true);
    Store b(address, false);

    auto start = Clock::now();
    a.database.write([&](platform::sql::Database& c) { PlaylistStoreRecords::save(c, a.record); });
    stages.add("first save", millisecondsSince(start));
    b.database.write([&](platform::sql::Database& c) { PlaylistStoreRecords::save(c, b.record); });

    const auto file = std::filesystem::path(a.root.path().toStdString()) / "playlist.m3u";
    start = Clock::now();
    TVKParser::URLSessionPlaylistRetriever().retrieve(address, file);
    stages.add("download", millisecondsSince(start));

    start = Clock::now();
    const auto parser =
        std::shared_ptr<const TVKParser::M3UParser>(TVKParser::M3UParserResolver{}.resolve(file));
    auto parsed = parser->parse(file);
    stages.add("parse", millisecondsSince(start));

    auto copy = parsed;
    convertAndWrite(std::move(parsed), a, "A ", stages);
    convertAndWrite(std::move(copy), b, "B ", stages);
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t entries = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const auto playlist = bench::playliststore::makePlaylist(entries);
    std::printf("playlist: %zu entries, %.1f MB\n", entries, static_cast<double>(playlist.text.size()) / 1e6);
    platform::http::testing::LoopbackServer server;
    server.setFallback(platform::http::testing::ScriptedAnswer::bytes(200, playlist.text, "audio/x-mpegurl"));
    const auto address = server.url("/get.php?username=user123&password=pass456&type=m3u_plus&output=ts");

    Stages stages;
    for (int run = 1; run <= runs; ++run) {
        runOnce(address, stages);
        stages.printLast(run);
    }
    std::printf("best of %d runs per stage:\n", runs);
    stages.printBest();
    return 0;
}
