#pragma once

#include "parser/BlockShape.hpp"
#include "parser/ChannelLine.hpp"
#include "parser/ChannelQueue.hpp"
#include "parser/ChannelSection.hpp"
#include "parser/M3UParser.hpp"
#include "parser/ParserChannel.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace TVKParser {

class BlockSequencer;

// The extended-M3U parser: EXTINF lines with tvg-id, tvg-name, tvg-logo and group-title attributes, each
// followed by its stream address.
//
// parse() runs a group of threads, one per hardware thread at most and `consumerCount` at most, that each
// read the next chunk of the file themselves, the lines that start in it, then cut, decode and pair those
// lines and find the section of each pair. Once the blocks are joined in file order, every section's size
// is known: the sections are made at their final size and a second parallel pass over the blocks builds
// each channel in its place, so memory holds the result plus one block per thread. The result does not
// depend on thread timing: sections stand in the order of their first channel, channels in file order, as
// if one consumer had read the file front to back. produceLines() and consumeLines() do the first pass
// through a queue instead, for a reader that can only go front to back.
class M3UPlusParser final : public M3UParser {
public:
    static constexpr std::string_view extM3U = "#EXTM3U";
    static constexpr std::string_view extInf = "#EXTINF:";
    static constexpr std::string_view tvgId = "tvg-id=";
    static constexpr std::string_view tvgName = "tvg-name=";
    static constexpr std::string_view tvgLogo = "tvg-logo=";
    static constexpr std::string_view groupTitle = "group-title=";
    static constexpr std::string_view defaultSectionName = "Ungrouped";
    static constexpr std::string_view defaultChannelId = "ext";

    static constexpr std::size_t defaultReadChunkSize = 256 * 1024;

    // Three consumers per hardware thread: parse() then runs one thread per hardware thread.
    static std::size_t defaultConsumerCount() noexcept;

    explicit M3UPlusParser(std::size_t consumerCount = defaultConsumerCount(),
                           std::size_t readChunkSize = defaultReadChunkSize) noexcept;

    M3UParserType type() const noexcept override { return M3UParserType::plus; }
    // Throws what opening or reading the file throws (std::filesystem::filesystem_error, std::system_error),
    // and std::runtime_error when the file changes between the two passes.
    std::vector<ParserSection> parse(const std::filesystem::path& file) const override;

    // The producer: reads the file into numbered blocks of whole lines, then finishes the queue.
    void produceLines(const std::filesystem::path& file, ChannelQueue& queue) const;
    // One consumer: shapes blocks until the queue is drained and finished, or cancelled.
    void consumeLines(ChannelQueue& queue, BlockSequencer& sequencer) const;
    // How the lines of one block pair up and which section each channel joins, as far as the block
    // alone tells. A line that does not decode as UTF-8 is skipped.
    BlockShape shapeBlock(std::string_view lines) const;

    // Builds the channel of one pair and adds it to the collector; nothing for a first line without text.
    void processLine(const ChannelLine& line, ChannelSection& collector) const;
    // The channel of one pair with its section name, or none.
    std::optional<ChannelSection::Entry> makeEntry(const ChannelLine& line) const;
    // makeEntry() writing the section name into `sectionName`.
    std::optional<ParserChannel> makeChannel(std::string_view line1, std::string_view line2,
                                             std::int64_t order, std::string& sectionName) const;
    // makeChannel() into `channel`, which must be default-constructed; false, and the channel untouched,
    // when the pair makes none.
    bool fillChannel(std::string_view line1, std::string_view line2, std::int64_t order,
                     ParserChannel& channel, std::string& sectionName) const;
    // Whether makeChannel() makes a channel of a pair with this first line.
    static bool makesChannel(std::string_view line1);
    // The section name that makeChannel() gives the pair with this first line; false when it makes none.
    static bool sectionNameOf(std::string_view line1, std::string& sectionName);
    // Fills the channel and the section name from the attributes of an EXTINF text.
    static void parseAttributes(std::string_view text, ParserChannel& channel, std::string& sectionName);

    struct ExtractedAttribute {
        std::optional<std::string> value; // none when the key is not in the text
        std::string remaining;            // the text without the key and its quoted value
    };
    // The value written after `key` (found ignoring case) and the text left once both are removed.
    static ExtractedAttribute extractAttribute(std::string_view text, std::string_view key);

    std::size_t consumerCount() const noexcept { return m_consumerCount; }

private:
    std::size_t m_consumerCount;
    std::size_t m_readChunkSize;
};

} // namespace TVKParser
