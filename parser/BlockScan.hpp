#pragma once

#include "parser/M3UPlusParser.hpp"
#include "parser/Text.hpp"

#include <cstddef>
#include <cstring>
#include <string_view>

namespace TVKParser {

// How a block's lines paired up.
struct BlockScan {
    bool hasEntryLine = false;
    std::size_t pairCount = 0;
    std::string_view pending; // a first line still waiting for its address
};

// The pairing of one block of lines, the same in both passes of a parse. Cuts the lines at line feeds,
// skips lines that do not decode as UTF-8, trims them, skips blank lines and directives. Lines before
// the block's first entry line go to onHeadLine(line); after it, each completed pair goes to
// onPair(line1, line2, order) with its order counted from the block's first pair.
template <typename OnHeadLine, typename OnPair>
BlockScan scanBlock(std::string_view lines, OnHeadLine&& onHeadLine, OnPair&& onPair) {
    BlockScan scan;
    std::string_view line1;
    const bool allDecode = text::isValidUtf8(lines);
    std::size_t begin = 0;
    while (begin < lines.size()) {
        const void* feed = std::memchr(lines.data() + begin, '\n', lines.size() - begin);
        const std::size_t end =
            feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - lines.data()) : lines.size();
        const std::string_view raw = lines.substr(begin, end - begin);
        begin = end + 1;
        if (!allDecode && !text::isValidUtf8(raw)) {
            continue; // a line that does not decode is skipped; the rest of the playlist still counts
        }
        const std::string_view line = text::trimWhitespaceAndNewlines(raw);
        if (line.empty()) {
            continue;
        }
        if (line.front() == '#') {
            // An entry line starts a pair, replacing one that never got its address; other directives
            // (#EXTM3U, #EXTVLCOPT, #EXTGRP, #KODIPROP …) are no addresses and must not shift the pairing.
            if (text::startsWithIgnoringCase(line, M3UPlusParser::extInf)) {
                scan.hasEntryLine = true;
                line1 = line;
            }
            continue;
        }
        if (!scan.hasEntryLine) {
            onHeadLine(line);
            continue;
        }
        if (line1.empty()) {
            line1 = line;
            continue;
        }
        onPair(line1, line, static_cast<std::int64_t>(scan.pairCount++));
        line1 = {};
    }
    scan.pending = line1;
    return scan;
}

} // namespace TVKParser
