// Parses a playlist file several times and prints the best time, for bench/compare-parsers.sh:
// parser_playlist_parse <file> [runs]
#include "parser/M3UPlusParser.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " <file> [runs]\n";
        return 2;
    }
    const std::filesystem::path file = argv[1];
    // At least one run, however small the argument; 5 if it is absent.
    const int runs = argc > 2 ? std::max(1, std::stoi(argv[2])) : 5;
    const TVKParser::M3UPlusParser parser;
    // Starts huge so the first run always replaces it.
    double best = 1e300;
    std::size_t entries = 0;
    std::size_t sections = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        auto result = parser.parse(file);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds);
        // Every run parses the same file, so the last run's counts stand for all of them.
        sections = result.size();
        entries = 0;
        for (const auto& section : result) {
            entries += section.channels.size();
        }
    }
    rusage usage{};
    // ru_maxrss is the peak over all runs, in KiB on Linux, so dividing by 1024 gives MiB.
    getrusage(RUSAGE_SELF, &usage);
    // Decimal megabytes, to match mb_per_s.
    const double megabytes = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    std::cout << "seconds=" << best << "\n"
              << "entries=" << entries << "\n"
              << "sections=" << sections << "\n"
              << "mb_per_s=" << megabytes / best << "\n"
              << "entries_per_s=" << static_cast<double>(entries) / best << "\n"
              << "peak_rss_mb=" << static_cast<double>(usage.ru_maxrss) / 1024.0 << "\n";
    return EXIT_SUCCESS;
}
