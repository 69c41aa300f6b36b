/*
 * Builds a reproducible large-provider playlist in memory and counts each kind it writes. A fixed
 * 64-bit linear congruential step per entry picks the kind from 100 buckets: 65 live, 25 films, 10
 * series. Higher bits of the same state pick the group, and for series the show. Group counts are
 * fixed at 240, 40 and 20, so groups is always 300.
 */
#include "bench/playliststore/BenchPlaylist.hpp"

#include <cstdint>

namespace bench::playliststore {

BenchPlaylist makePlaylist(std::size_t entries) {
    constexpr std::size_t liveGroups = 240;
    constexpr std::size_t filmGroups = 40;
    constexpr std::size_t seriesGroups = 20;
    BenchPlaylist playlist;
    playlist.groups = liveGroups + filmGroups + seriesGroups;
    // About 230 bytes are reserved per entry, so the text is rarely reallocated while growing.
    playlist.text.reserve(entries * 230);
    playlist.text += "#EXTM3U\n";
    // A fixed starting state, so the same count always gives the same text.
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    for (std::size_t i = 0; i < entries; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Bits 33 and up give the kind: 0–64 live, 65–89 film, 90–99 series.
        const auto roll = (state >> 33) % 100;
        const auto n = std::to_string(i);
        if (roll < 65) {
            // Bits 40 and up of the same state pick one of 240 live groups. Kinds are drawn at
            // random per entry, so groups interleave through the file.
            const auto group = "Live | Country " + std::to_string((state >> 40) % liveGroups);
            playlist.text += "#EXTINF:-1 tvg-id=\"channel" + n + ".tv\" tvg-name=\"Channel " + n +
                             " HD\" tvg-logo=\"http://logos.example.com/" + n + ".png\" group-title=\"" +
                             group + "\",Channel " + n +
                             " HD\nhttp://panel.example.com:8080/live/user123/pass456/" + n + ".ts\n";
            ++playlist.live;
        } else if (roll < 90) {
            const auto group = "VOD | Films " + std::to_string((state >> 40) % filmGroups);
            playlist.text += "#EXTINF:-1 tvg-id=\"\" tvg-name=\"Film " + n +
                             " (2019)\" tvg-logo=\"http://posters.example.com/" + n +
                             ".jpg\" group-title=\"" + group + "\",Film " + n +
                             " (2019)\nhttp://panel.example.com:8080/movie/user123/pass456/" + n +
                             (i % 2 == 0 ? ".mp4\n" : ".mkv\n");
            ++playlist.films;
        } else {
            // One of 2000 shows, with group show mod 20. Show 1234 falls in "Series | 14". The
            // entry number at the end of the name keeps every name distinct.
            const auto show = (state >> 40) % 2000;
            const auto group = "Series | " + std::to_string(show % seriesGroups);
            const auto name = "Show " + std::to_string(show) + " S0" + std::to_string(1 + i % 5) + " E" +
                              std::to_string(1 + i % 24) + " (" + n + ")";
            playlist.text += "#EXTINF:-1 tvg-id=\"\" tvg-name=\"" + name + "\" tvg-logo=\"\" group-title=\"" +
                             group + "\"," + name +
                             "\nhttp://panel.example.com:8080/series/user123/pass456/" + n + ".mkv\n";
            ++playlist.episodes;
        }
    }
    return playlist;
}

} // namespace bench::playliststore
