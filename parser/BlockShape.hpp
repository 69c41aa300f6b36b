#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TVKParser {

// What the first pass of a parse learns about one block of lines on its own: how its lines pair up and
// which section each of its channels joins, without making the channels yet.
struct BlockShape {
    // A section as far as this block knows it.
    struct Section {
        std::string name;
        std::int64_t firstOrder = 0; // order of its first channel in the block
        std::size_t channelCount = 0;
    };

    // Where the block's bytes stand in the file, to read them again.
    std::uint64_t offset = 0;
    std::size_t size = 0;
    // Lines before the block's first entry line, other than blank lines and directives: they may
    // complete the pair that the previous block left open.
    std::vector<std::string> head;
    // The block holds an entry line ("#EXTINF:"), which starts a pair whatever came before.
    bool hasEntryLine = false;
    // Pairs completed after the first entry line, counted even when they make no channel.
    std::size_t pairCount = 0;
    // For each channel in pair order, its section's index in `sections`.
    std::vector<std::uint32_t> sectionOf;
    // The block's sections in order of first appearance.
    std::vector<Section> sections;
    // A first line still waiting for its address at the end of the block.
    std::string pending;
};

} // namespace TVKParser
