// Writes the synthetic benchmark playlist: parser_playlist_generate <file> [entries]
#include "bench/parser/PlaylistGenerator.hpp"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " <file> [entries]\n";
        return 2;
    }
    // Defaults to 200,000 entries. std::stoul throws on a count that isn't a number, and the
    // generator's default seed gives the same file each time.
    const std::size_t entries = argc > 2 ? std::stoul(argv[2]) : 200000;
    const auto made = bench::parser::writePlaylist(argv[1], entries);
    std::cout << made.entries << " entries (" << made.films << " films, " << made.series << " series), "
              << made.bytes << " bytes\n";
    return EXIT_SUCCESS;
}
