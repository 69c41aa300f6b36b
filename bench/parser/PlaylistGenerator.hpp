#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace bench::parser {

// What a generated playlist holds.
struct GeneratedPlaylist {
    std::size_t entries = 0;
    std::size_t films = 0;
    std::size_t series = 0;
    std::uintmax_t bytes = 0;
};

// Writes a synthetic extended-M3U playlist: a header, then per entry an EXTINF line with tvg-id,
// tvg-name, tvg-logo and group-title (about 300 groups, some with non-ASCII names) and its address.
// About 1% of the entries are films (.mp4) and 1% series episodes named like "Show Name S02 E05".
// The same arguments always give the same bytes.
GeneratedPlaylist writePlaylist(const std::filesystem::path& file, std::size_t entries = 200000,
                                std::uint64_t seed = 2024);

} // namespace bench::parser
