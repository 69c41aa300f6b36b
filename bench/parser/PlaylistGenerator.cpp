/*
 * Writes a seeded, reproducible extended-M3U playlist in buffered chunks. A small SplitMix
 * generator draws, for each entry, a group out of 300 and a kind. About 1 in 100 entries becomes a
 * film, 1 in 100 a series episode and the rest live channels. Each entry is an EXTINF line
 * followed by its address. Group names come from groupName, which mixes countries, topics and a
 * few non-ASCII names. Because every value comes from the generator in a fixed order, the same
 * entry count and seed give the same bytes on any machine.
 */
#include "bench/parser/PlaylistGenerator.hpp"

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>

namespace bench::parser {

namespace {

// Groups are drawn from 0 to 299.
constexpr std::size_t groupCount = 300;

// A small, fully specified generator, so that every machine writes the same file.
class SplitMix {
public:
    // The same seed gives the same sequence.
    explicit SplitMix(std::uint64_t seed)
        : m_state(seed) {}
    // Each call adds a fixed increment to the state and returns it mixed by shifts and multiplies.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Reduces next() modulo bound, which must be nonzero.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

private:
    std::uint64_t m_state;
};

const std::array<const char*, 12> countries{"UK", "US", "DE", "FR", "IT", "ES",
                                            "NL", "PT", "PL", "TR", "AR", "IN"};
const std::array<const char*, 10> topics{"News",        "Sports",        "Movies",   "Kids",  "Music",
                                         "Documentary", "Entertainment", "Religion", "Local", "Premium"};
const std::array<const char*, 4> accented{"T\xc3\xa9l\xc3\xa9", "M\xc3\xbasica", "Spor \xc4\xb0stanbul",
                                          "\xd0\x9d\xd0\xbe\xd0\xb2\xd0\xbe\xd1\x81\xd1\x82\xd0\xb8"};
const std::array<const char*, 8> showWords{"Friends",     "The Office",  "Breaking Point", "Still Harbour",
                                           "Lost Valley", "Night Shift", "Blue Coast",     "Old Town"};

// Country by group mod 12, and topic by (group / 12) mod 10; every group with group mod 20 == 7
// takes a non-ASCII name instead. Then a number, group / 120 + 1. Group 13 gives "US | Sports 1";
// group 250 gives "AR | News 3".
std::string groupName(std::size_t group) {
    std::string name = countries[group % countries.size()];
    name += " | ";
    name += (group % 20 == 7) ? accented[group % accented.size()]
                              : topics[(group / countries.size()) % topics.size()];
    name += " " + std::to_string(group / (countries.size() * topics.size()) + 1);
    return name;
}

} // namespace

GeneratedPlaylist writePlaylist(const std::filesystem::path& file, std::size_t entries, std::uint64_t seed) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Throws when the file cannot be opened.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    SplitMix random(seed);
    GeneratedPlaylist made;
    std::string text = "#EXTM3U url-tvg=\"http://epg.example.com/guide.xml.gz\"\n";
    // Text is gathered in a buffer of about 1 MiB and written out whenever it passes 1 MiB minus 1
    // KiB.
    text.reserve(1 << 20);
    for (std::size_t i = 0; i < entries; ++i) {
        // Every entry draws in a fixed order. Adding, removing or moving a draw changes every
        // entry after it, and so the file.
        const std::size_t group = random.below(groupCount);
        const std::size_t kind = random.below(100);
        const std::string number = std::to_string(i);
        std::string id;
        std::string name;
        std::string url;
        if (kind == 0) {
            ++made.films;
            name = std::string(showWords[random.below(showWords.size())]) + " Movie " + number + " (" +
                   std::to_string(1980 + random.below(45)) + ")";
            url = "http://vod.example.com:8080/movie/user123/pass456/" + number + ".mp4";
        } else if (kind == 1) {
            ++made.series;
            // Seasons 1 to 9, episodes 10 to 29.
            name = std::string(showWords[random.below(showWords.size())]) + " S0" +
                   std::to_string(1 + random.below(9)) + " E" + std::to_string(10 + random.below(20));
            url = "http://vod.example.com:8080/series/user123/pass456/" + number + ".mp4";
        } else {
            // Only live channels get a tvg-id; films and series leave it empty and share the "vod"
            // logo.
            id = "channel" + number + "." + countries[group % countries.size()];
            name = "Channel " + number + (random.below(3) == 0 ? " HD" : "");
            url = "http://live.example.com:8080/live/user123/pass456/" + number + ".ts";
        }
        text += "#EXTINF:-1 tvg-id=\"" + id + "\" tvg-name=\"" + name +
                "\" tvg-logo=\"http://logos.example.com/" + (id.empty() ? "vod" : id) +
                ".png\" group-title=\"" + groupName(group) + "\"," + name + "\n";
        text += url + "\n";
        if (text.size() > (1 << 20) - 1024) {
            out << text;
            text.clear();
        }
    }
    out << text;
    out.close();
    // Checked after close so that failures of the final write are caught too.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    made.entries = entries;
    made.bytes = std::filesystem::file_size(file);
    return made;
}

} // namespace bench::parser
