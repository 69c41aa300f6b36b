// Feeds any bytes as a playlist file to the parser selection and to the parsing pipeline.
// Checks that the parallel pipeline gives what a plain line-by-line reading gives, whatever the block
// size and the number of threads, and that what it returns is well-formed.
#include "parser/BlockSequencer.hpp"
#include "parser/FileBlockReader.hpp"
#include "parser/FileStreamReader.hpp"
#include "parser/M3UParserResolver.hpp"
#include "parser/M3UParserResolverError.hpp"
#include "parser/M3UPlusParser.hpp"
#include "parser/Text.hpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The input as a file, in a folder of this process that is removed at exit.
class InputFile {
public:
    InputFile()
        : m_folder(std::filesystem::temp_directory_path() / ("taloven-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_folder);
    }
    ~InputFile() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::filesystem::path path() const { return m_folder / "input.m3u"; }

private:
    std::filesystem::path m_folder;
};

const std::filesystem::path& inputFile() {
    static const InputFile file;
    static const std::filesystem::path path = file.path();
    return path;
}

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void checkWellFormed(const std::vector<TVKParser::ParserSection>& sections) {
    std::int64_t previousSection = -1;
    for (const auto& section : sections) {
        check(!section.channels.empty());
        check(section.order == section.channels.front().order);
        check(section.order > previousSection);
        previousSection = section.order;
        check(TVKParser::text::isValidUtf8(section.name));
        std::int64_t previousChannel = -1;
        for (const auto& channel : section.channels) {
            check(channel.order > previousChannel);
            previousChannel = channel.order;
            check(channel.name == channel.nameRaw);
            check(channel.url.has_value() && !channel.url->empty());
            check(TVKParser::text::isValidUtf8(channel.name) &&
                  TVKParser::text::isValidUtf8(channel.indexableName));
            check(TVKParser::text::isValidUtf8(*channel.url));
            check(!channel.logo || (!channel.logo->empty() && TVKParser::text::isValidUtf8(*channel.logo)));
        }
    }
}

// The pairing read line by line with one collector, the plain way: the oracle for the parallel parse.
std::vector<TVKParser::ParserSection> sequentialParse(const TVKParser::M3UPlusParser& parser,
                                                      const std::filesystem::path& file) {
    using TVKParser::text::startsWithIgnoringCase;
    TVKParser::FileStreamReader reader(file);
    TVKParser::ChannelSection collector;
    std::string line1;
    std::int64_t order = 0;
    bool started = false;
    for (;;) {
        const auto read = reader.nextLine();
        if (!read) {
            if (reader.atEof()) {
                break;
            }
            continue;
        }
        const std::string line(TVKParser::text::trimWhitespaceAndNewlines(*read));
        const bool entry = startsWithIgnoringCase(line, TVKParser::M3UPlusParser::extInf);
        started = started || entry;
        if (!started || line.empty()) {
            continue;
        }
        if (line.front() == '#') {
            if (entry) {
                line1 = line;
            }
            continue;
        }
        if (line1.empty()) {
            line1 = line;
            continue;
        }
        parser.processLine(TVKParser::ChannelLine{line1, line, order++}, collector);
        line1.clear();
    }
    return collector.takeValues();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(inputFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        const auto parser = TVKParser::M3UParserResolver().resolve(inputFile());
        check(parser == nullptr || parser->type() == TVKParser::M3UParserType::plus);
    } catch (const TVKParser::M3UParserResolverError& error) {
        check(error.kind() == TVKParser::M3UParserResolverError::Kind::cannotRead);
    }

    // Small blocks joined last to first: lines across block borders, blocks finished out of order.
    const TVKParser::M3UPlusParser parser(2, 7);
    std::vector<TVKParser::BlockShape> blocks;
    TVKParser::FileBlockReader reader(inputFile(), 7);
    TVKParser::FileBlockReader::Block block;
    while (reader.next(block)) {
        blocks.push_back(parser.shapeBlock(block.view()));
        blocks.back().offset = block.offset();
    }
    TVKParser::ChannelSection collector;
    TVKParser::BlockSequencer sequencer(parser, collector);
    for (std::size_t i = blocks.size(); i-- > 0;) {
        sequencer.add(i, std::move(blocks[i]));
    }
    const auto joined = sequencer.finish(inputFile(), 1);
    checkWellFormed(joined);
    check(joined == sequentialParse(parser, inputFile()));
    // The whole pipeline with its threads costs more: one input in eight.
    if (size > 0 && data[0] % 8 == 0) {
        check(parser.parse(inputFile()) == joined);
    }
    return 0;
}
