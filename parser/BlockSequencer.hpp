#pragma once

#include "parser/BlockShape.hpp"
#include "parser/ChannelSection.hpp"
#include "parser/FileBlockReader.hpp"
#include "parser/ParserChannel.hpp"
#include "parser/ParserSection.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace TVKParser {

class M3UPlusParser;

// Joins the shaped blocks of a parse in file order, whatever order the consumers finish them in: it
// completes the pair that straddles two blocks, numbers the pairs across blocks, creates the sections in
// the collector in order of their first channel and gives every channel its place in its section.
// finish() then makes the sections at their final size and builds each channel in its place, blocks in
// parallel. The result is the same as one consumer reading the file front to back.
// add() is thread-safe: one thread at a time joins blocks; the others leave theirs and carry on.
class BlockSequencer {
public:
    BlockSequencer(const M3UPlusParser& parser, ChannelSection& collector);

    // Takes the shape of block `sequence` (numbered from 0 in file order).
    void add(std::size_t sequence, BlockShape shape);
    // Once every block was added: reads the blocks of `file` again and returns the collector's sections
    // with their channels, built by up to `threads` threads. Leaves the collector empty. Throws what
    // reading throws, and std::runtime_error when the file no longer holds what the shapes said or a
    // block before the last one added is missing.
    std::vector<ParserSection> finish(const std::filesystem::path& file, std::size_t threads);
    // finish() reading the blocks through `reader`, which gave them in the first place, with up to one
    // thread for each of `buffers` (at least one), whose storage it reuses.
    std::vector<ParserSection> finish(const FileBlockReader& reader,
                                      std::span<FileBlockReader::Block> buffers);

private:
    // Where the channels of one block go.
    struct Placement {
        std::uint64_t offset = 0;
        std::size_t size = 0;
        std::int64_t orderOffset = 0;
        std::vector<std::uint32_t> sectionOf; // per channel, an index into the two lists below
        std::vector<BlockShape::Section> sections;
        std::vector<std::size_t> sectionIndex; // positions in the collector
        std::vector<std::size_t> firstPlace;   // place of the block's first channel in each section
    };
    // A channel of a pair that straddles two blocks, made while joining.
    struct JoinedChannel {
        std::size_t section;
        std::size_t place;
        ParserChannel channel;
    };

    void join(BlockShape& shape);
    std::size_t takePlace(std::size_t section, std::size_t count);
    void placeChannels(const Placement& placement, const FileBlockReader& reader,
                       FileBlockReader::Block& block, std::vector<ParserSection>& sections) const;

    const M3UPlusParser& m_parser;
    ChannelSection& m_collector;

    std::mutex m_mutex;
    std::map<std::size_t, BlockShape> m_waiting;
    std::size_t m_next = 0;
    bool m_joining = false;

    // Used by the joining thread only.
    bool m_started = false; // an entry line was met
    std::string m_pending;  // a first line still waiting for its address
    std::int64_t m_nextOrder = 0;
    std::vector<Placement> m_placements;
    std::vector<JoinedChannel> m_joined;
    std::vector<std::size_t> m_sectionSizes;
};

} // namespace TVKParser
