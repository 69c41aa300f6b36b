// Parser throughput on the synthetic 200,000-entry playlist: MB/s, entries/s and peak memory.
// bench_parser [--playlist=<file>] [Google Benchmark flags]
#include "bench/parser/PlaylistGenerator.hpp"
#include "parser/FileStreamReader.hpp"
#include "parser/M3UParserResolver.hpp"
#include "parser/M3UPlusParser.hpp"
#include "parser/RegexTvShowParser.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Set by main before any benchmark runs; the counters read both.
fs::path g_playlist;
std::size_t g_entries = 0;

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

// Strings of capacity 15 or less are taken to be stored inline, so they add nothing. Larger ones
// add capacity plus the terminator: capacity 31 counts 32 bytes, capacity 15 counts 0.
std::size_t heapBytes(const std::string& text) {
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

// The memory a parse result holds: what the app keeps once the parse returns.
std::size_t resultBytes(const std::vector<TVKParser::ParserSection>& sections) {
    // Uses capacity rather than size, so spare room the vectors reserved is counted too.
    std::size_t bytes = sections.capacity() * sizeof(TVKParser::ParserSection);
    for (const auto& section : sections) {
        bytes += heapBytes(section.name) + section.channels.capacity() * sizeof(TVKParser::ParserChannel);
        for (const auto& channel : section.channels) {
            // url and logo are counted only when present.
            bytes += heapBytes(channel.indexableName) + heapBytes(channel.name) + heapBytes(channel.nameRaw) +
                     (channel.url ? heapBytes(*channel.url) : 0) +
                     (channel.logo ? heapBytes(*channel.logo) : 0);
        }
    }
    return bytes;
}

// Bytes and items per iteration come from the file size and from the entry count of main's single
// parse.
void setCounters(benchmark::State& state) {
    const auto fileBytes = static_cast<std::int64_t>(fs::file_size(g_playlist));
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g_entries));
}

// Argument 0 stands for the parser's default consumer count; any other value is the count itself.
void ParsePlaylist(benchmark::State& state) {
    const auto consumers = state.range(0) == 0 ? TVKParser::M3UPlusParser::defaultConsumerCount()
                                               : static_cast<std::size_t>(state.range(0));
    const TVKParser::M3UPlusParser parser(consumers);
    for (auto _ : state) {
        auto sections = parser.parse(g_playlist);
        benchmark::DoNotOptimize(sections.data());
        state.PauseTiming(); // freeing the result is the caller's business, not the parse's
        sections = {};
        state.ResumeTiming();
    }
    state.counters["consumers"] = static_cast<double>(consumers);
    setCounters(state);
}
// 0 stands for the default: three consumers per hardware thread.
BENCHMARK(ParsePlaylist)->Arg(0)->Arg(1)->MinTime(2.0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads the file with the chunk size given as the argument and counts lines. The loop also keeps
// going when no view is returned but EOF hasn't been reached, so those calls are counted too.
void ReadLines(benchmark::State& state) {
    for (auto _ : state) {
        TVKParser::FileStreamReader reader(g_playlist, "\n", TVKParser::TextEncoding::utf8,
                                           static_cast<std::size_t>(state.range(0)));
        std::size_t lines = 0;
        while (reader.nextLineView() || !reader.atEof()) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    setCounters(state);
}
// 4096 bytes against the parser's own chunk size.
BENCHMARK(ReadLines)
    ->Arg(4096)
    ->Arg(TVKParser::M3UPlusParser::defaultReadChunkSize)
    ->Unit(benchmark::kMillisecond);

// Times only the choice of parser for the file, not a parse, hence microseconds.
void ResolveParser(benchmark::State& state) {
    const TVKParser::M3UParserResolver resolver;
    for (auto _ : state) {
        benchmark::DoNotOptimize(resolver.resolve(g_playlist));
    }
}
BENCHMARK(ResolveParser)->Unit(benchmark::kMicrosecond);

// Five names per iteration: ones with extra spaces, one that is no episode and one with two season
// markers. Items are iterations × 5.
void ReadSeriesNames(benchmark::State& state) {
    const std::vector<std::string> names{"Friends S01 E02", "The Office  S02  E10 HD", "Channel 1234 HD",
                                         "Still Harbour Movie 77 (2001)", "Show S1 S01 E02 Part 2"};
    for (auto _ : state) {
        for (const auto& name : names) {
            benchmark::DoNotOptimize(TVKParser::RegexTvShowParser::parse(name));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK(ReadSeriesNames);

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    std::string playlist;
    for (int i = 0; i < argc; ++i) {
        // 11 is the length of "--playlist=". That argument is kept out of args, and the rest go to
        // Google Benchmark.
        if (std::strncmp(argv[i], "--playlist=", 11) == 0) {
            playlist = argv[i] + 11;
        } else {
            args.push_back(argv[i]);
        }
    }
    fs::path generatedFolder;
    if (playlist.empty()) {
        // A folder named by process id, so runs at the same time don't share a file. It is removed
        // at the end.
        generatedFolder = fs::temp_directory_path() / ("taloven-bench-parser-" + std::to_string(::getpid()));
        fs::create_directories(generatedFolder);
        g_playlist = generatedFolder / "playlist.m3u";
        const auto made = bench::parser::writePlaylist(g_playlist);
        std::cout << "generated " << made.entries << " entries (" << made.films << " films, " << made.series
                  << " series), " << made.bytes / 1000000.0 << " MB\n";
    } else {
        g_playlist = playlist;
    }
    // Memory of one parse, before the benchmarks leave garbage of their own.
    const double baseline = peakResidentMegabytes();
    {
        // One parse with the default consumers. It fills g_entries for the counters, and it is
        // scoped so its result is freed before the benchmarks start.
        const auto sections = TVKParser::M3UPlusParser().parse(g_playlist);
        for (const auto& section : sections) {
            g_entries += section.channels.size();
        }
        std::cout << "one parse: " << g_entries << " entries in " << sections.size()
                  << " sections; peak memory " << peakResidentMegabytes() << " MB (" << baseline
                  << " MB before it), the result holds " << static_cast<double>(resultBytes(sections)) / 1e6
                  << " MB\n";
    }

    // Initialize may rewrite count and the array to drop the flags it consumed.
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Only a playlist this program generated is deleted; one given with --playlist is kept.
    if (!generatedFolder.empty()) {
        fs::remove_all(generatedFolder);
    }
    return EXIT_SUCCESS;
}
