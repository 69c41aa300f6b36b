/*
 * Runs the M3U parser end to end and checks each stage of its pipeline: a producer that cuts the
 * file into numbered blocks of whole lines, consumers that shape each block alone, and a
 * BlockSequencer that joins the shapes into sections. Table cases write bytes to a temporary file
 * and compare a one-line-per-section summary, once with the default tuning and again with tiny
 * chunks so block edges fall between lines. Further tests compare many consumer counts and chunk
 * sizes against a generated expectation, shape single blocks, and join blocks cut anywhere, handed
 * in backwards or from several threads. Others expect failures for a missing file, a file changed
 * between passes, a missing block and an empty second argument to finish.
 */
#include "parser/BlockSequencer.hpp"
#include "parser/FileBlockReader.hpp"
#include "parser/M3UPlusParser.hpp"
#include "parser/tests/TestFiles.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace TVKParser {
namespace {

using testing::TemporaryFolder;

// A file of the fixtures folder beside the tests.
std::filesystem::path fixture(const std::string& name) {
    // The environment variable wins over the built-in folder; note that only its path gets a
    // "fixtures" subfolder appended.
    if (const char* root = std::getenv("TALOVEN_TEST_DATA")) {
        return std::filesystem::path(root) / "fixtures" / name;
    }
    return std::filesystem::path(TVKPARSER_TEST_FIXTURES) / name;
}

// "Section(order): order:name=url, …" per section, one section a line.
std::string summary(const std::vector<ParserSection>& sections) {
    // An empty vector gives an empty string, which is what the cases with no channels expect.
    std::ostringstream out;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        out << (s ? "\n" : "") << sections[s].name << "(" << sections[s].order << "):";
        for (std::size_t c = 0; c < sections[s].channels.size(); ++c) {
            const auto& channel = sections[s].channels[c];
            out << (c ? ", " : " ") << channel.order << ":" << channel.name << "="
                << channel.url.value_or("<none>");
        }
    }
    return out.str();
}

// Turns every line feed into a carriage return and line feed, so one playlist checks both kinds of
// line end.
std::string crlf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

// The name becomes the gtest case name, so it may hold only letters, digits and underscores.
struct PipelineCase {
    std::string name;
    std::string bytes;
    std::string expected;
};

const std::string threeEntries = "#EXTM3U\n"
                                 "#EXTINF:-1 group-title=\"A\",One\nhttp://1\n"
                                 "#EXTINF:-1 group-title=\"B\",Two\nhttp://2\n"
                                 "#EXTINF:-1 group-title=\"A\",Three\nhttp://3\n";
// Channel orders are entry positions in the file (One 0, Two 1, Three 2), and sections are ordered
// by their first channel, so A is 0 and B is 1.
const std::string threeEntriesResult = "A(0): 0:One=http://1, 2:Three=http://3\nB(1): 1:Two=http://2";

// Entries without group-title land in "Ungrouped". A pair whose entry line has no text yields no
// channel but still takes an order, so One gets order 1 and its section starts at 1.
const std::vector<PipelineCase> pipelineCases{
    {"ThreeEntries", threeEntries, threeEntriesResult},
    {"CarriageReturnLineEnds", crlf(threeEntries), threeEntriesResult},
    {"HeaderCommentsAndTextBeforeTheFirstEntry",
     "#EXTM3U x-tvg-url=\"http://guide\"\n\n# comment\nrandom text\n#EXTINF:-1,One\nhttp://1\n",
     "Ungrouped(0): 0:One=http://1"},
    {"LowerCaseFirstEntry", "#extinf:-1,One\nhttp://1\n", "Ungrouped(0): 0:One=http://1"},
    {"BlankLinesBetweenEntryAndAddress", "#EXTINF:-1,One\n\n   \nhttp://1\n", "Ungrouped(0): 0:One=http://1"},
    {"DirectivesBetweenEntryAndAddress",
     "#EXTINF:-1,One\n#EXTVLCOPT:http-user-agent=X\n#KODIPROP:inputstream=y\nhttp://1\n"
     "#EXTINF:-1,Two\n#EXTGRP:News\nhttp://2\n",
     "Ungrouped(0): 0:One=http://1, 1:Two=http://2"},
    {"DirectiveBetweenEntries", "#EXTINF:-1,One\nhttp://1\n#EXTGRP:x\n#EXTINF:-1,Two\nhttp://2\n",
     "Ungrouped(0): 0:One=http://1, 1:Two=http://2"},
    {"EntryWithoutAddressIsReplacedByTheNext", "#EXTINF:-1,Lost\n#EXTINF:-1,One\nhttp://1\n",
     "Ungrouped(0): 0:One=http://1"},
    {"StrayLineBeforeAnEntryIsReplaced", "#EXTINF:-1,One\nhttp://1\nhttp://extra\n#EXTINF:-1,Two\nhttp://2\n",
     "Ungrouped(0): 0:One=http://1, 1:Two=http://2"},
    {"OddLastLineIsDropped", "#EXTINF:-1,One\nhttp://1\n#EXTINF:-1,Two\n", "Ungrouped(0): 0:One=http://1"},
    {"NoEntryLine", "#EXTM3U\nhttp://1\n", ""},
    {"EmptyFile", "", ""},
    {"UndecodableLineIsSkippedAndReadingGoesOn",
     "#EXTINF:-1,One\nhttp://1\n#EXTINF:-1,Two\nhttp://2\n\xff\xfe\n#EXTINF:-1,Three\nhttp://3\n",
     "Ungrouped(0): 0:One=http://1, 1:Two=http://2, 2:Three=http://3"},
    {"UndecodableAddressDropsItsEntry", "#EXTINF:-1,One\n\xff\n#EXTINF:-1,Two\nhttp://2\n",
     "Ungrouped(0): 0:Two=http://2"},
    {"PairWithoutTextIsDroppedButCounted", "#EXTINF:\nhttp://0\n#EXTINF:-1,One\nhttp://1\n",
     "Ungrouped(1): 1:One=http://1"},
    {"SectionOrderIsItsFirstChannel",
     "#EXTINF:-1 group-title=\"B\",x\nu1\n#EXTINF:-1 group-title=\"A\",y\nu2\n#EXTINF:-1 "
     "group-title=\"B\",z\nu3",
     "B(0): 0:x=u1, 2:z=u3\nA(1): 1:y=u2"},
    {"SectionNamesCompareExactly",
     "#EXTINF:-1 group-title=\"News\",a\nu1\n#EXTINF:-1 group-title=\"news\",b\nu2\n",
     "News(0): 0:a=u1\nnews(1): 1:b=u2"},
    {"ByteOrderMarkBeforeTheFirstEntry", "\xEF\xBB\xBF#EXTINF:-1,One\nhttp://1",
     "Ungrouped(0): 0:One=http://1"},
    {"LinesAreTrimmedOfUnicodeBlanks", "  #EXTINF:-1,One  \n\t http://1 \xc2\xa0\n",
     "Ungrouped(0): 0:One=http://1"},
};

class M3UPlusParserPipelineCaseTest : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(M3UPlusParserPipelineCaseTest, ParsesTheFile) {
    const PipelineCase& c = GetParam();
    TemporaryFolder folder;
    const auto file = folder.write("list.m3u", c.bytes);

    // The default tuning comes first; the two later calls must give exactly the same summary.
    EXPECT_EQ(summary(M3UPlusParser().parse(file)), c.expected);
    // Tiny chunks put block boundaries between every few lines; the result stays the same.
    EXPECT_EQ(summary(M3UPlusParser(4, 3).parse(file)), c.expected);
    // Chunks of one byte force a block edge after every line, the harshest split.
    EXPECT_EQ(summary(M3UPlusParser(1, 1).parse(file)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Files, M3UPlusParserPipelineCaseTest, ::testing::ValuesIn(pipelineCases),
                         [](const auto& info) { return info.param.name; });

// Besides section order this checks id, logo, indexableName and a name containing a comma, as read
// from the fixture.
TEST(M3UPlusParserPipelineTest, ReadsEveryFieldOfARealisticPlaylist) {
    const auto sections = M3UPlusParser().parse(fixture("sample.m3u"));

    ASSERT_EQ(sections.size(), 3U);
    EXPECT_EQ(sections[0].name, "UK");
    EXPECT_EQ(sections[1].name, "Films");
    EXPECT_EQ(sections[2].name, "Ungrouped");
    // Constructor arguments are id, name and order, the same order generate uses.
    ParserChannel bbc("bbc1.uk", "BBC One", 0);
    bbc.url = "http://example.com/live/bbc1.m3u8";
    bbc.logo = "http://example.com/logos/bbc1.png";
    EXPECT_EQ(sections[0].channels.at(0), bbc);
    const ParserChannel& film = sections[1].channels.at(0);
    EXPECT_EQ(film.name, "Friends S01 E02");
    EXPECT_EQ(film.url, "http://example.com/series/friends/s01e02.mp4");
    EXPECT_EQ(film.indexableName, "ext");
    EXPECT_EQ(film.logo, std::nullopt);
    const ParserChannel& radio = sections[2].channels.at(0);
    EXPECT_EQ(radio.name, "Radio, with a comma");
    EXPECT_EQ(radio.url, "http://example.com/radio.mp3");
}

// The open error must reach the caller as filesystem_error with its system code, not be wrapped or
// swallowed.
TEST(M3UPlusParserPipelineTest, AMissingFileFailsWithTheOpenError) {
    TemporaryFolder folder;
    try {
        M3UPlusParser().parse(folder.path() / "missing.m3u");
        FAIL() << "parsed a missing file";
    } catch (const std::filesystem::filesystem_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

// A playlist of many entries over several groups with the channels it must give, built side by side.
struct GeneratedPlaylist {
    std::string bytes;
    std::vector<ParserSection> expected;
};

// Each entry goes to group (i * 7 + i / 13) % groups, which scatters neighbours; for 37 groups, i
// = 13 gives (91 + 1) % 37 = 18. Every tenth entry gets a directive line before its address and
// every seventeenth a blank line, so entry 0 has both.
GeneratedPlaylist generate(int entries, int groups) {
    GeneratedPlaylist playlist;
    playlist.bytes = "#EXTM3U\n";
    // Maps each group to its index in expected; -1 until the group's first entry appears.
    std::vector<int> sectionOfGroup(static_cast<std::size_t>(groups), -1);
    for (int i = 0; i < entries; ++i) {
        const int group = (i * 7 + i / 13) % groups;
        const std::string id = "ch" + std::to_string(i);
        const std::string name = "Channel " + std::to_string(i);
        const std::string url = "http://example.com/" + std::to_string(i) + ".ts";
        playlist.bytes += "#EXTINF:-1 tvg-id=\"" + id + "\" tvg-name=\"" + name + "\" group-title=\"G" +
                          std::to_string(group) + "\"," + name + "\n";
        if (i % 10 == 0) {
            playlist.bytes += "#EXTVLCOPT:network-caching=1000\n";
        }
        playlist.bytes += (i % 17 == 0 ? "\n" : "") + url + "\n";

        ParserChannel channel(id, name, i);
        channel.url = url;
        auto& index = sectionOfGroup[static_cast<std::size_t>(group)];
        // A section is created at its group's first entry and takes that entry's index as its
        // order, matching the parser's rule that a section is ordered by its first channel.
        if (index < 0) {
            index = static_cast<int>(playlist.expected.size());
            playlist.expected.push_back(ParserSection{i, "G" + std::to_string(group), {}});
        }
        playlist.expected[static_cast<std::size_t>(index)].channels.push_back(channel);
    }
    return playlist;
}

struct Tuning {
    std::size_t consumers;
    std::size_t chunkSize;
};

class M3UPlusParserDeterminismTest : public ::testing::TestWithParam<Tuning> {};

TEST_P(M3UPlusParserDeterminismTest, ResultIsTheSameAsOneConsumerInFileOrder) {
    // Static so the 3000-entry playlist is built once and shared by every tuning.
    static const GeneratedPlaylist playlist = generate(3000, 37);
    TemporaryFolder folder;
    const auto file = folder.write("big.m3u", playlist.bytes);
    const Tuning& t = GetParam();

    const auto sections = M3UPlusParser(t.consumers, t.chunkSize).parse(file);

    ASSERT_EQ(sections.size(), playlist.expected.size());
    EXPECT_TRUE(sections == playlist.expected);
}

// Tunings range from one consumer reading a megabyte at once to 64 consumers with 7-byte chunks,
// shorter than any line here.
INSTANTIATE_TEST_SUITE_P(Tunings, M3UPlusParserDeterminismTest,
                         ::testing::Values(Tuning{1, 4096}, Tuning{1, 1 << 20}, Tuning{2, 64},
                                           Tuning{3, 1000}, Tuning{8, 100}, Tuning{24, 4096}, Tuning{64, 7}),
                         [](const auto& info) {
                             // Gives names such as "8ConsumersChunksOf100".
                             return std::to_string(info.param.consumers) + "ConsumersChunksOf" +
                                    std::to_string(info.param.chunkSize);
                         });

// With 10-byte chunks this 39-byte file must come out as more than two blocks numbered from 0
// without gaps, each holding whole lines, and their bytes together must equal the file.
TEST(M3UPlusParserPipelineTest, ProducerQueuesNumberedBlocksOfWholeLinesThenFinishes) {
    TemporaryFolder folder;
    const std::string bytes = "#EXTM3U\n#EXTINF:-1,A\nu1\n#EXTINF:-1,B\nu2";
    const auto file = folder.write("list.m3u", bytes);
    ChannelQueue queue(100);

    M3UPlusParser(1, 10).produceLines(file, queue);

    EXPECT_TRUE(queue.isFinished());
    std::string joined;
    std::size_t expectedSequence = 0;
    while (auto batch = queue.removeFirst()) {
        EXPECT_EQ(batch->sequence, expectedSequence++);
        const std::string_view lines = batch->lines.view();
        ASSERT_FALSE(lines.empty());
        // The block is not the last when the bytes so far plus this block still fall short of the
        // file; the file ends with "u2" and no line feed.
        if (joined.size() + lines.size() < bytes.size()) {
            EXPECT_EQ(lines.back(), '\n'); // only the last block may end without a line feed
        }
        joined += lines;
    }
    EXPECT_EQ(joined, bytes);
    EXPECT_GT(expectedSequence, 2U);
}

// produceLines finishes the queue before consumeLines runs, so one consumer drains it on this
// thread and returns. The textless pair takes order 1, leaving B at 2.
TEST(M3UPlusParserPipelineTest, ConsumersDrainAFinishedQueueIntoTheCollector) {
    TemporaryFolder folder;
    const auto file = folder.write(
        "list.m3u", "#EXTINF:-1 group-title=\"G\",A\nu1\n#EXTINF:\nu-\n#EXTINF:-1 group-title=\"G\",B\nu2\n");
    const M3UPlusParser parser(1, 8);
    ChannelQueue queue(100);
    parser.produceLines(file, queue);
    ChannelSection collector;
    BlockSequencer sequencer(parser, collector);

    parser.consumeLines(queue, sequencer);

    EXPECT_EQ(summary(sequencer.finish(file, 1)), "G(0): 0:A=u1, 2:B=u2");
}

// head holds the lines before the block's first entry line, which may be the address of an entry
// left open by the previous block; pending holds the trailing open entry or stray line handed on
// to the next block; sectionOf gives each pair's index into sections.
struct BlockCase {
    std::string name;
    std::string lines;
    std::vector<std::string> head;
    bool hasEntryLine;
    std::size_t pairCount;
    std::string sections; // "name(first order)xcount" of each section, in order
    std::vector<std::uint32_t> sectionOf;
    std::string pending;
};

class ShapeBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ShapeBlockTest, PairsWhatTheBlockAloneAllows) {
    const BlockCase& c = GetParam();
    // shapeBlock sees the block alone, with no file offset or neighbouring blocks.
    const BlockShape shape = M3UPlusParser(1).shapeBlock(c.lines);

    EXPECT_EQ(shape.head, c.head);
    EXPECT_EQ(shape.hasEntryLine, c.hasEntryLine);
    EXPECT_EQ(shape.pairCount, c.pairCount);
    EXPECT_EQ(shape.pending, c.pending);
    EXPECT_EQ(shape.sectionOf, c.sectionOf);
    // A shape records the byte length of the block it came from.
    EXPECT_EQ(shape.size, c.lines.size());
    std::string sections;
    // Builds text such as "X(0)x2 Y(1)x1" from the shape's sections.
    for (const auto& section : shape.sections) {
        sections += (sections.empty() ? "" : " ") + section.name + "(" + std::to_string(section.firstOrder) +
                    ")x" + std::to_string(section.channelCount);
    }
    EXPECT_EQ(sections, c.sections);
}

// The cases show head skipping blank, directive and undecodable lines, and firstOrder counting
// pairs within the block, including a pair whose entry line has no text.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ShapeBlockTest,
    ::testing::Values(
        BlockCase{
            "WholePairs", "#EXTINF:-1,A\nu1\n#EXTINF:-1,B\nu2\n", {}, true, 2, "Ungrouped(0)x2", {0, 0}, ""},
        BlockCase{"AddressOfThePreviousBlockFirst",
                  "u0\n#EXTINF:-1,A\nu1\n",
                  {"u0"},
                  true,
                  1,
                  "Ungrouped(0)x1",
                  {0},
                  ""},
        BlockCase{"EndsWithAnOpenEntry",
                  "#EXTINF:-1,A\nu1\n#EXTINF:-1,B\n",
                  {},
                  true,
                  1,
                  "Ungrouped(0)x1",
                  {0},
                  "#EXTINF:-1,B"},
        BlockCase{
            "NoEntryLineAtAll", "u1\n\n#EXTVLCOPT:x\nu2\n\xff\nu3", {"u1", "u2", "u3"}, false, 0, "", {}, ""},
        BlockCase{"SectionsInOrderOfFirstAppearance",
                  "#EXTINF:-1 group-title=\"X\",A\nu1\n#EXTINF:-1 group-title=\"Y\",B\nu2\n"
                  "#EXTINF:-1 group-title=\"X\",C\nu3\n",
                  {},
                  true,
                  3,
                  "X(0)x2 Y(1)x1",
                  {0, 1, 0},
                  ""},
        BlockCase{"PairWithoutTextCounts",
                  "#EXTINF:\nu0\n#EXTINF:-1,A\nu1\n",
                  {},
                  true,
                  2,
                  "Ungrouped(1)x1",
                  {0},
                  ""},
        BlockCase{
            "StrayLineWaits", "#EXTINF:-1,A\nu1\nstray\n", {}, true, 1, "Ungrouped(0)x1", {0}, "stray"}),
    [](const auto& info) { return info.param.name; });

// Lines that exercise every rule of the pairing, to be cut into blocks anywhere.
const std::string trickyPlaylist = "#EXTM3U\n"
                                   "junk before\n"
                                   "#extinf:-1 group-title=\"A\",One\n"
                                   "#EXTVLCOPT:x=1\n"
                                   "\n"
                                   "http://1\n"
                                   "#EXTINF:-1,Lost\n"
                                   "#EXTINF:-1 group-title=\"B\",Two\n"
                                   "http://2\n"
                                   "stray\n"
                                   "also stray\n"
                                   "\xff\xfe\n"
                                   "#EXTINF:\n"
                                   "http://none\n"
                                   "#EXTINF:-1 group-title=\"A\",Three\r\n"
                                   "  http://3  \n"
                                   "http://4\n"
                                   "#EXTINF:-1,Odd\n";

// Splits after each line feed and keeps it, so the pieces joined give back the text exactly; a
// last line without a line feed is kept, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find('\n', begin);
        lines.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin + 1));
        begin = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Shapes the lines [from, to) of a file's lines as one block of that file.
BlockShape shapeLines(const M3UPlusParser& parser, const std::vector<std::string>& lines, std::size_t from,
                      std::size_t to) {
    // The offset is the byte count of the lines before the block, so the shape stands where that
    // block would sit in the file.
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i < from; ++i) {
        offset += lines[i].size();
    }
    std::string block;
    for (std::size_t i = from; i < to; ++i) {
        block += lines[i];
    }
    BlockShape shape = parser.shapeBlock(block);
    shape.offset = offset;
    return shape;
}

// The 18 lines of trickyPlaylist give 190 pairs of cuts, including empty blocks at either end or
// in the middle; every split must match the whole-file parse.
TEST(BlockSequencerTest, BlocksCutAnywhereAndJoinedInAnyOrderGiveTheWholeFileResult) {
    TemporaryFolder folder;
    const M3UPlusParser parser(1);
    const auto file = folder.write("whole.m3u", trickyPlaylist);
    const std::string expected = summary(parser.parse(file));
    ASSERT_EQ(expected, "A(0): 0:One=http://1, 4:Three=http://3\nB(1): 1:Two=http://2\n"
                        "Ungrouped(2): 2:ext=also stray");

    const auto lines = linesOf(trickyPlaylist);
    for (std::size_t first = 0; first <= lines.size(); ++first) {
        for (std::size_t second = first; second <= lines.size(); ++second) {
            // Three blocks: lines [0, first), [first, second), [second, end), joined last to first.
            const std::size_t cuts[4] = {0, first, second, lines.size()};
            ChannelSection collector;
            BlockSequencer sequencer(parser, collector);
            // block-- > 0 walks 2, 1, 0, so each block arrives before the block that comes ahead
            // of it in the file.
            for (std::size_t block = 3; block-- > 0;) {
                sequencer.add(block, shapeLines(parser, lines, cuts[block], cuts[block + 1]));
            }
            EXPECT_EQ(summary(sequencer.finish(file, 2)), expected)
                << "cut before lines " << first << " and " << second;
        }
    }
}

// Blocks are seven lines each; (lines.size() + 6) / 7 rounds up so the short final block is
// counted.
TEST(BlockSequencerTest, ManyThreadsHandingInBlocksInAnyOrderGiveFileOrder) {
    const GeneratedPlaylist playlist = generate(2000, 11);
    TemporaryFolder folder;
    const auto file = folder.write("generated.m3u", playlist.bytes);
    const M3UPlusParser parser(1);
    const auto lines = linesOf(playlist.bytes);
    const std::size_t blocks = (lines.size() + 6) / 7;
    ChannelSection collector;
    BlockSequencer sequencer(parser, collector);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Thread t hands in blocks t, t+4, t+8 … from the back.
            for (std::size_t k = blocks; k-- > 0;) {
                if (k % 4 == t) {
                    // std::min clips the last block to the end of the file.
                    sequencer.add(k, shapeLines(parser, lines, k * 7, std::min(lines.size(), k * 7 + 7)));
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }

    EXPECT_TRUE(sequencer.finish(file, 3) == playlist.expected);
}

// Shapes come from the old bytes, then the file is rewritten with groups swapped at the same size,
// with its first 40 bytes, and empty; finish must throw each time rather than mix old shapes with
// new bytes.
TEST(BlockSequencerTest, AFileThatChangesBetweenThePassesFailsInsteadOfMixingThemUp) {
    TemporaryFolder folder;
    const std::string before =
        "#EXTINF:-1 group-title=\"A\",One\nhttp://1\n#EXTINF:-1 group-title=\"B\",Two\nhttp://2\n";
    const std::string sameSize =
        "#EXTINF:-1 group-title=\"B\",One\nhttp://1\n#EXTINF:-1 group-title=\"A\",Two\nhttp://2\n";
    const std::vector<std::string> afterwards{sameSize, before.substr(0, 40), ""};
    const M3UPlusParser parser(1);
    for (const auto& after : afterwards) {
        const auto file = folder.write("list.m3u", before);
        ChannelSection collector;
        BlockSequencer sequencer(parser, collector);
        BlockShape shape = parser.shapeBlock(before);
        sequencer.add(0, std::move(shape));
        folder.write("list.m3u", after);

        EXPECT_THROW(sequencer.finish(file, 2), std::runtime_error) << after;
    }
}

TEST(BlockSequencerTest, AMissingBlockFailsInsteadOfDroppingItsChannels) {
    TemporaryFolder folder;
    const M3UPlusParser parser(1);
    const auto file = folder.write("list.m3u", trickyPlaylist);
    const auto lines = linesOf(trickyPlaylist);
    ChannelSection collector;
    BlockSequencer sequencer(parser, collector);
    sequencer.add(0, shapeLines(parser, lines, 0, 4));
    sequencer.add(2, shapeLines(parser, lines, 8, lines.size())); // block 1 never comes

    EXPECT_THROW(sequencer.finish(file, 2), std::runtime_error);
}

// The reader is valid, so the throw can come only from the empty second argument.
TEST(BlockSequencerTest, FinishingWithoutABufferIsRefused) {
    TemporaryFolder folder;
    const M3UPlusParser parser(1);
    const auto file = folder.write("list.m3u", threeEntries);
    ChannelSection collector;
    BlockSequencer sequencer(parser, collector);
    sequencer.add(0, parser.shapeBlock(threeEntries));
    const FileBlockReader reader(file, 64);

    EXPECT_THROW(sequencer.finish(reader, {}), std::invalid_argument);
}

TEST(M3UPlusParserPipelineTest, LinesLongerThanManyChunksGiveTheSameResult) {
    // The long name spans more than three reader line steps, so one line crosses many chunks of
    // every size tried.
    const std::string longName(3 * FileBlockReader::lineStep + 11, 'n');
    const std::string bytes = "#EXTM3U\n#EXTINF:-1 group-title=\"A\"," + longName + "\nhttp://1\n" +
                              "#EXTINF:-1 group-title=\"B\",Two\nhttp://" + longName + "\n" +
                              "#EXTINF:-1 group-title=\"A\",Three\nhttp://3\n";
    TemporaryFolder folder;
    const auto file = folder.write("long.m3u", bytes);
    const std::string expected =
        "A(0): 0:" + longName + "=http://1, 2:Three=http://3\nB(1): 1:Two=http://" + longName;

    // Chunk sizes run from 3 bytes to 1 MiB.
    for (const std::size_t chunkSize :
         {std::size_t{3}, std::size_t{1000}, std::size_t{4096}, std::size_t{1} << 20}) {
        EXPECT_EQ(summary(M3UPlusParser(4, chunkSize).parse(file)), expected) << "chunks of " << chunkSize;
    }
}

} // namespace
} // namespace TVKParser
