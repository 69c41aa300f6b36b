#pragma once

#include <cstdint>
#include <string>

namespace TVKParser {

// One pair of playlist lines: the EXTINF line and the stream address that follows it.
struct ChannelLine {
    std::string line1;      // the first line of the pair, trimmed
    std::string line2;      // the next non-empty line, trimmed
    std::int64_t order = 0; // position of the pair in the file, from 0

    bool operator==(const ChannelLine&) const = default;
};

} // namespace TVKParser
