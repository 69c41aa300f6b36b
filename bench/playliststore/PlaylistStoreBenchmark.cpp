// Adds a 200,000-entry playlist end to end through PlaylistStore, served from a loopback server:
// first save, download, parse, conversion and the one write of sections and channels. Prints the
// wall time of each phase (taken from the state callback), the load average and the process's peak
// memory across all adds. Each run adds it twice, side by side: into a database file made before
// (4 KiB pages) and into one made now (16 KiB pages).
// Usage: bench_playlist_store [entries] [runs] [new]
#include "app/Async/AsyncBackend.hpp"
#include "app/Async/AsyncDatabase.hpp"
#include "app/Stores/PlaylistStore.hpp"
#include "bench/playliststore/BenchPlaylist.hpp"
#include "database/AppDatabase.hpp"
#include "parser/URLSessionPlaylistRetriever.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;
using State = TVKDB::PlaylistProcesingState;

// Reads the first number of /proc/loadavg, the one-minute load average; where that file cannot be
// read the extraction fails and the result stays 0.
double loadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = 0;
    file >> load;
    return load;
}

// ru_maxrss is the process's high-water mark of resident memory, in kilobytes on Linux. It never
// goes down, so a later call reports the peak since the process started, not since the previous
// call.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Returns fractional milliseconds as a double, so phases shorter than one millisecond are not
// rounded away.
double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Lets the nested QEventLoop end on success and on failure alike: any exception is stored in
// failure instead of escaping the coroutine, and loop.quit() is reached either way. Without the
// quit, loop.exec() in addOnce would never return.
QCoro::Task<> awaitAndQuit(QCoro::Task<> task, std::exception_ptr& failure, QEventLoop& loop) {
    try {
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    loop.quit();
}

// The timings of one add. reached maps each processing state to the moment the state callback last
// reported it; a state reported twice keeps the later time.
struct Run {
    std::map<State, Clock::time_point> reached;
    Clock::time_point start;
    Clock::time_point end;
    long long channels = 0;
};

// A database file made before the larger pages: SQLite's default 4 KiB, in write-ahead logging.
void makeFileWithSmallPages(const std::filesystem::path& file) {
    // The data folder does not exist yet inside a fresh temporary directory, and sqlite3_open
    // cannot create missing folders.
    std::filesystem::create_directories(file.parent_path());
    sqlite3* handle = nullptr;
    sqlite3_open(file.c_str(), &handle);
    // page_size only takes effect while the file is still empty, so it is set before anything
    // else; creating and dropping a table forces SQLite to write the file with that size. WAL mode
    // is stored in the file and so outlives this connection.
    sqlite3_exec(handle,
                 "PRAGMA page_size = 4096; PRAGMA journal_mode = WAL; CREATE TABLE t (x); DROP TABLE t;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(handle);
}

// Each call builds a fresh database in its own QTemporaryDir, which is removed when root goes out
// of scope at the return, so runs never share a file. The whole retrievePlaylist is driven by a
// nested event loop, and any failure is rethrown here.
Run addOnce(const std::string& address, bool smallPages) {
    QTemporaryDir root;
    TVKDB::AppDatabaseSettings settings;
    settings.baseDirectory = QDir(root.path()).filePath("data").toStdString();
    // Log messages are dropped, so logging does not weigh on the timings.
    settings.log = [](TVKDB::LogLevel, std::string_view) {
    };
    // Must run before AppDatabase::open, so that open finds the 4 KiB file already in place at the
    // path it uses.
    if (smallPages)
        makeFileWithSmallPages(TVKDB::AppDatabase::databasePath(settings.baseDirectory));
    const auto database = TVKDB::AppDatabase::open(settings);
    AsyncDatabase asyncDatabase(database);
    AsyncBackend workers;
    PlaylistStore store(asyncDatabase, std::make_shared<TVKParser::URLSessionPlaylistRetriever>(),
                        TVKParser::M3UParserResolver{}, nullptr, workers,
                        {QDir(root.path()).filePath("tmp"), QDir(root.path()).filePath("documents")});
    // The schema is made before the clock starts.
    database.read([](platform::sql::Database& c) { return c.fetchInt("SELECT COUNT(*) FROM DbPlaylist"); });

    Playlist playlist;
    playlist.id = QUuid::createUuid();
    playlist.name = QStringLiteral("Provider");
    playlist.m3uUrl = QString::fromStdString(address);
    playlist.state = State::retrieving;

    Run run;
    QEventLoop loop;
    std::exception_ptr failure;
    // The clock starts before retrievePlaylist is called, so the first printed phase ("save") runs
    // from here to the downloading state.
    run.start = Clock::now();
    // The callback captures run by reference. That is only valid because loop.exec() below blocks
    // until the task has finished.
    auto waiter = awaitAndQuit(store.retrievePlaylist(playlist,
                                                      [&run](State state) -> QCoro::Task<> {
                                                          run.reached[state] = Clock::now();
                                                          co_return;
                                                      }),
                               failure, loop);
    // Returns only when awaitAndQuit calls quit, that is, after the whole add has finished or
    // failed.
    loop.exec();
    run.end = Clock::now();
    if (failure) {
        std::rethrow_exception(failure);
    }
    // -1 marks a count query that returned no value.
    run.channels = database.read(
        [](platform::sql::Database& c) { return c.fetchInt("SELECT COUNT(*) FROM DbChannel").value_or(-1); });
    return run;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives 0 entries, since strtoul returns 0 when it finds no digits.
    const std::size_t entries = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    // "new": only the file made now, each run.
    const bool newOnly = argc > 3 && std::string(argv[3]) == "new";

    // The playlist text is built once, and every run downloads the same bytes.
    const auto playlist = bench::playliststore::makePlaylist(entries);
    std::printf("playlist: %zu entries (%zu live, %zu films, %zu episodes, %zu groups), %.1f MB\n", entries,
                playlist.live, playlist.films, playlist.episodes, playlist.groups,
                static_cast<double>(playlist.text.size()) / 1e6);
    platform::http::testing::LoopbackServer server;
    // The fallback answers any request with status 200 and the playlist, so the path and query of
    // the address below are not matched against anything.
    server.setFallback(platform::http::testing::ScriptedAnswer::bytes(200, playlist.text, "audio/x-mpegurl"));
    const auto address = server.url("/get.php?username=user123&password=pass456&type=m3u_plus&output=ts");
    // Taken after the playlist and server exist, so the baseline already includes the served text.
    const long baseline = peakKilobytes();

    std::printf("A: a database file made before (4 KiB pages); B: a file made now (16 KiB pages)\n");
    std::printf("%-5s %10s %10s %10s %10s %10s %10s %10s %9s %6s\n", "run", "save ms", "download", "parse",
                "convert", "write", "total ms", "channels", "target", "load");
    // best[0] holds the fastest total for A (4 KiB pages), best[1] the fastest for B.
    double best[2] = {0, 0};
    for (int i = 0; i < runs; ++i) {
        // form 0 is A and form 1 is B. "new" starts at 1, so only B runs.
        for (int form = newOnly ? 1 : 0; form < 2; ++form) {
            const auto run = addOnce(address, form == 0);
            // map::at throws std::out_of_range if the store never reported one of the states used
            // below.
            const auto at = [&](State state) {
                return run.reached.at(state);
            };
            // The phases are the gaps between consecutive states. For example, downloading at 40
            // ms and parsing at 140 ms prints a download of 100. The write phase runs from saving
            // to none.
            const double total = millisecondsBetween(run.start, run.end);
            std::printf("%d %-3s %10.0f %10.0f %10.0f %10.0f %10.0f %10.0f %10lld %9s %6.1f\n", i + 1,
                        form == 0 ? "A" : "B", millisecondsBetween(run.start, at(State::downloading)),
                        millisecondsBetween(at(State::downloading), at(State::parsing)),
                        millisecondsBetween(at(State::parsing), at(State::processing)),
                        millisecondsBetween(at(State::processing), at(State::saving)),
                        millisecondsBetween(at(State::saving), at(State::none)), total, run.channels,
                        total < 2000 ? "< 2 s" : "MISSED", loadAverage());
            // The first run replaces the initial 0; after that std::min keeps the smallest.
            // Comparing against the initial 0 would otherwise keep 0 forever.
            best[form] = i == 0 ? total : std::min(best[form], total);
        }
    }
    // With "new", A never ran and best[0] is still 0, so no ratio is printed. Otherwise, for
    // example, A 1800 and B 1500 give a ratio of 1.20.
    if (newOnly)
        std::printf("best total: B %.0f ms (target under 2000 ms)\n", best[1]);
    else
        std::printf("best total: A %.0f ms, B %.0f ms, ratio A / B %.2f (target under 2000 ms)\n", best[0],
                    best[1], best[0] / best[1]);
    // Both peaks count from process start, so the difference between them is the most memory any
    // single add added.
    std::printf("peak memory: %.1f MB across the %d adds (%.1f MB before the first, which holds the served "
                "playlist)\n",
                static_cast<double>(peakKilobytes()) / 1024.0, newOnly ? runs : 2 * runs,
                static_cast<double>(baseline) / 1024.0);
    return 0;
}
