#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Extended M3U text for the playlist store's tests.
namespace playliststoretests {

struct Entry {
    std::string tvgId;
    std::string name;
    std::string group;
    std::string url;
    std::string logo;
};

inline std::string playlistText(const std::vector<Entry>& entries) {
    std::string text = "#EXTM3U\n";
    for (const auto& entry : entries) {
        text += "#EXTINF:-1 tvg-id=\"" + entry.tvgId + "\" tvg-name=\"" + entry.name + "\" tvg-logo=\"" +
                entry.logo + "\" group-title=\"" + entry.group + "\"," + entry.name + "\n" + entry.url + "\n";
    }
    return text;
}

// Two live channels in "News", a film and two episodes in "Cinema".
inline std::vector<Entry> smallPlaylist() {
    return {
        {"news1", "News One", "News", "http://streams/live/1.ts", "http://logos/1.png"},
        {"news2", "News Two", "News", "http://streams/live/2.ts", ""},
        {"", "Copper Meridian", "Cinema", "http://streams/movie/copper-meridian.mp4", ""},
        {"", "Hollow Tide S01 E01", "Cinema", "http://streams/series/hollow-tide-1-1.mkv", ""},
        {"", "Hollow Tide S01 E02", "Cinema", "http://streams/series/hollow-tide-1-2.mkv", ""},
    };
}

} // namespace playliststoretests
