#pragma once

#include <cstddef>
#include <string>

namespace bench::playliststore {

struct BenchPlaylist {
    std::string text;
    std::size_t live = 0;
    std::size_t films = 0;
    std::size_t episodes = 0;
    std::size_t groups = 0;
};

// An extended-M3U playlist shaped like a large provider's: mostly live channels with guide ids and
// logos behind panel-style addresses, a quarter films and a tenth series episodes, in a few hundred
// groups whose entries are interleaved. The same count always gives the same text.
BenchPlaylist makePlaylist(std::size_t entries);

} // namespace bench::playliststore
