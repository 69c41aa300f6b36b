// The read queries on a large library: 200,000 channels and 1,000,000 programmes. After the timings it
// prints the query plan of each measured statement, so that a scan where an index would serve shows.
// bench_db_queries [--guide-channels=N (500)] [--with-proposed-indexes] [--analyze] [Google Benchmark flags]
// --with-proposed-indexes adds, in the benchmark's own file only, the indexes proposed for the guide reads
// and the section listings, to compare; --analyze gives the query planner statistics (the app never runs
// ANALYZE).
#include "bench/queries/QueryLibrary.hpp"
#include "database/ChannelDao.hpp"
#include "database/ProgrammeDao.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using TVKDB::ChannelDao;
using TVKDB::ChannelType;
using TVKDB::ProgrammeDao;

// Global so that the registered benchmark functions can reach it. main builds it before
// RunSpecifiedBenchmarks and resets it afterwards.
std::unique_ptr<bench::QueryLibrary> g_library;

// The statements whose plans are printed at the end: label and SQL text.
std::vector<std::pair<std::string, std::string>> g_statements;

// Keeps the first SQL recorded for each label. It is called after the timing loop, so the
// statement just measured is the newest match in the trace. When nothing matches, an empty text is
// stored and main prints only the label.
void remember(const std::string& label, const std::string& prefix) {
    for (const auto& [known, sql] : g_statements) {
        if (known == label)
            return;
    }
    g_statements.emplace_back(label, g_library->lastStatement(prefix));
}

void ChannelsNeedingGuide(benchmark::State& state) {
    std::size_t names = 0;
    for (auto _ : state) {
        auto result = g_library->database().read([](platform::sql::Database& db) {
            return ProgrammeDao::channelsNeedingGuide(g_library->now(), db);
        });
        names = result.size();
        benchmark::DoNotOptimize(result);
    }
    // The counter reports the size of the last iteration's result.
    state.counters["names"] = static_cast<double>(names);
    remember("channelsNeedingGuide", "SELECT DISTINCT");
}

void SectionChannels(benchmark::State& state) {
    // state.range(0) is the ChannelType cast to int in the registration below, so one function
    // covers both live and vod.
    const auto type = static_cast<ChannelType>(state.range(0));
    std::size_t index = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        // Walks the sections round-robin so iterations do not repeat one section. With 200
        // sections, iteration 201 comes back to the first.
        const auto& section = g_library->sections()[index++ % g_library->sections().size()];
        auto result = g_library->database().read(
            [&](platform::sql::Database& db) { return ChannelDao::bySectionAndType(db, section, type); });
        rows = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows"] = static_cast<double>(rows);
    // The type name in the label keeps live and vod as separate plan entries, even though both
    // match the same prefix.
    remember(std::string("bySectionAndType ") + std::string(TVKDB::caseName(type)), "SELECT c.*");
}

void SeriesOfASection(benchmark::State& state) {
    std::size_t index = 0;
    for (auto _ : state) {
        const auto& section = g_library->sections()[index++ % g_library->sections().size()];
        auto result = g_library->database().read(
            [&](platform::sql::Database& db) { return ChannelDao::bySectionOrdered(db, section); });
        benchmark::DoNotOptimize(result);
    }
    remember("bySectionOrdered", "SELECT c.*");
}

void SearchChannels(benchmark::State& state) {
    // Argument 0 searches the whole library; argument 1 limits the search to the third section.
    const bool inSection = state.range(0) != 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        auto result = g_library->database().read([&](platform::sql::Database& db) {
            return ChannelDao::search(db, "Channel 1234", std::nullopt,
                                      inSection ? std::optional(g_library->sections()[2]) : std::nullopt);
        });
        rows = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows"] = static_cast<double>(rows);
    remember(inSection ? "search in a section" : "search", "SELECT c.*");
}

// One iteration reads the current and the upcoming programme of every name in the list inside a
// single read. found counts the hits, so the loop cannot be optimised out.
void CurrentAndNext(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t found = 0;
        g_library->database().read([&](platform::sql::Database& db) {
            for (const auto& name : g_library->guideNamesOfOneList()) {
                found += ProgrammeDao::current(name, db, g_library->now()).has_value();
                found += ProgrammeDao::upcoming(name, db, g_library->now()).has_value();
            }
        });
        benchmark::DoNotOptimize(found);
    }
    state.counters["channels"] = static_cast<double>(g_library->guideNamesOfOneList().size());
    // These prefixes repeat the start of the traced SQL, newlines included. The comparison
    // operator on StartDate is what tells the current query from the upcoming one.
    remember("current",
             "SELECT * FROM DbProgramme p\nWHERE p.IndexableName=? COLLATE NOCASE\nAND p.StartDate < ?");
    remember("upcoming",
             "SELECT * FROM DbProgramme p\nWHERE p.IndexableName=? COLLATE NOCASE\nAND p.StartDate > ?");
}

void DayOfList(benchmark::State& state) {
    std::size_t rows = 0;
    for (auto _ : state) {
        // Reset on each iteration, so the counter shows the rows of one pass over the list.
        rows = 0;
        g_library->database().read([&](platform::sql::Database& db) {
            for (const auto& name : g_library->guideNamesOfOneList())
                rows += ProgrammeDao::byChannelAndDay(name, db, g_library->now()).size();
        });
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["channels"] = static_cast<double>(g_library->guideNamesOfOneList().size());
    remember("byChannelAndDay", "SELECT * FROM DbProgramme p\nWHERE p.IndexableName=:name");
}

BENCHMARK(ChannelsNeedingGuide)->Unit(benchmark::kMillisecond);
BENCHMARK(SectionChannels)
    ->Arg(static_cast<int>(ChannelType::live))
    ->Arg(static_cast<int>(ChannelType::vod))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SeriesOfASection)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchChannels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CurrentAndNext)->Unit(benchmark::kMillisecond);
// One run is enough to show a scan: without an index it takes minutes.
BENCHMARK(DayOfList)->Unit(benchmark::kMillisecond)->Iterations(1);

// Takes "--name=value" or "--name" out of the arguments.
std::optional<std::string> takeOption(int& argc, char** argv, const std::string& name) {
    // Only the first matching argument is taken. A bare "--name" gives an empty string, which
    // tells "present" apart from nullopt (absent).
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--" + name || argument.starts_with("--" + name + "=")) {
            // Shifts the later arguments left over the one taken. For example, [prog, --analyze,
            // --x] becomes [prog, --x] with argc 2, so Google Benchmark never sees the option.
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            auto equals = argument.find('=');
            return equals == std::string::npos ? std::string() : argument.substr(equals + 1);
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    // Initialize removes Google Benchmark's own flags first. The options below must then be taken
    // out before ReportUnrecognizedArguments, which rejects anything left over.
    benchmark::Initialize(&argc, argv);
    std::size_t guideChannels = 500;
    if (auto value = takeOption(argc, argv, "guide-channels"))
        guideChannels = static_cast<std::size_t>(std::max(1L, std::strtol(value->c_str(), nullptr, 10)));
    const bool withProposedIndexes = takeOption(argc, argv, "with-proposed-indexes").has_value();
    const bool analyze = takeOption(argc, argv, "analyze").has_value();
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Mid-afternoon of today, so that the guide has entries before and after.
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    // Flooring system_clock to days gives midnight UTC of today; adding 14 hours gives 14:00,
    // which is then cast to the Date resolution.
    const TVKDB::Date now =
        std::chrono::time_point_cast<TVKDB::Date::duration>(today + std::chrono::hours(14));
    // Building the library happens before any timing and is reported separately.
    g_library = std::make_unique<bench::QueryLibrary>(now, guideChannels);
    std::cout << "library: " << g_library->channelCount() << " channels, " << g_library->programmeCount()
              << " programmes, built in " << g_library->secondsToBuild() << " s; guide reads for "
              << guideChannels << " channels\n";
    // The indexes are created before the benchmarks run, so every measurement and every printed
    // plan uses them.
    if (withProposedIndexes) {
        g_library->createProposedIndexes();
        std::cout << "with the proposed indexes:\n" << bench::QueryLibrary::proposedIndexes() << "\n";
    }
    if (analyze) {
        g_library->database().write([](platform::sql::Database& db) { db.execute("ANALYZE"); });
        std::cout << "with ANALYZE statistics\n";
    }
    // Flushed so the header appears before the benchmark library's own output.
    std::cout << std::flush;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::cout << "\nquery plans:\n";
    // The plans follow the order in which the statements were first remembered.
    for (const auto& [label, sql] : g_statements) {
        std::cout << "- " << label << "\n";
        if (sql.empty())
            continue;
        for (const auto& line : g_library->queryPlan(sql))
            std::cout << "    " << line << "\n";
    }
    // Resetting runs the destructor, which removes the temporary database folder before the
    // program exits.
    g_library.reset();
    return 0;
}
