// The guide reads of one channel list on a library of 200,000 channels and 1,000,000 programmes, side
// by side in one run: the current and next programme of each channel, and each channel's day.
// - the new form: the fully migrated schema, whose index compares names without regard to case;
// - today's form: the same file without that index (the schema of the first four migrations), where
//   each read scans the guide. It is timed on a sample of the channels (--today-sample=N, 5) and
//   scaled to the whole list; the new form reads the whole list, best of five.
// bench_guide_reads [--guide-channels=N (500)] [--today-sample=N (5)]

#include "bench/queries/QueryLibrary.hpp"
#include "database/ProgrammeDao.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using TVKDB::ProgrammeDao;

struct Timing {
    double currentAndNextMs = 0;
    double dayMs = 0;
    std::size_t rows = 0;
};

// Reads the guide of `names` once; milliseconds of each kind of read.
Timing readGuide(bench::QueryLibrary& library, const std::vector<std::string>& names) {
    Timing timing;
    library.database().read([&](platform::sql::Database& db) {
        auto start = Clock::now();
        for (const auto& name : names) {
            timing.rows += ProgrammeDao::current(name, db, library.now()).has_value();
            timing.rows += ProgrammeDao::upcoming(name, db, library.now()).has_value();
        }
        timing.currentAndNextMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        start = Clock::now();
        for (const auto& name : names)
            timing.rows += ProgrammeDao::byChannelAndDay(name, db, library.now()).size();
        timing.dayMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    });
    return timing;
}

std::size_t option(int argc, char** argv, const std::string& name, std::size_t fallback) {
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(prefix, 0) == 0)
            return std::max<std::size_t>(1, std::strtoul(argument.c_str() + prefix.size(), nullptr, 10));
    }
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t channels = option(argc, argv, "guide-channels", 500);
    const std::size_t sample = std::min(channels, option(argc, argv, "today-sample", 5));
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const TVKDB::Date now =
        std::chrono::time_point_cast<TVKDB::Date::duration>(today + std::chrono::hours(14));
    bench::QueryLibrary library(now, channels);
    std::printf("library: %zu channels, %zu programmes (built in %.1f s); guide of %zu channels\n",
                library.channelCount(), library.programmeCount(), library.secondsToBuild(), channels);

    const auto& names = library.guideNamesOfOneList();
    Timing best;
    for (int round = 0; round < 5; ++round) {
        const auto timing = readGuide(library, names);
        if (round == 0 || timing.currentAndNextMs < best.currentAndNextMs)
            best.currentAndNextMs = timing.currentAndNextMs;
        if (round == 0 || timing.dayMs < best.dayMs)
            best.dayMs = timing.dayMs;
        best.rows = timing.rows;
    }

    library.database().write([](platform::sql::Database& db) {
        db.execute("DROP INDEX Programme_IndexableName_NoCase_StartDate_Index");
    });
    const std::vector<std::string> sampled(names.begin(),
                                           names.begin() + static_cast<std::ptrdiff_t>(sample));
    const auto old = readGuide(library, sampled);
    const double scale = static_cast<double>(names.size()) / static_cast<double>(sample);

    std::printf("%-28s %16s %16s\n", "", "current and next", "one day");
    std::printf("%-28s %13.1f ms %13.1f ms   (%zu channels read, scaled x%.0f)\n", "today's form (no index)",
                old.currentAndNextMs * scale, old.dayMs * scale, sample, scale);
    std::printf("%-28s %13.1f ms %13.1f ms   (all %zu channels, best of 5; %zu rows)\n", "new form",
                best.currentAndNextMs, best.dayMs, names.size(), best.rows);
    std::printf("%-28s %13.0fx %14.0fx\n", "ratio today / new",
                old.currentAndNextMs * scale / best.currentAndNextMs, old.dayMs * scale / best.dayMs);
    std::printf("target: under 50 ms each for 500 channels\n");
    return 0;
}
