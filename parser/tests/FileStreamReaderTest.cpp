/*
 * Tests the line reader, which splits a file on a delimiter and decodes each line as text.
 * nextLine() returns none both for a line that fails to decode and at the end, and atEof() tells
 * these apart: none with atEof false is a skipped line, none with atEof true is the end. Each
 * table case runs at several chunk sizes so that delimiters and multi-byte characters fall across
 * chunk borders. nextLineView() is checked to agree with nextLine().
 */
#include "parser/FileStreamReader.hpp"

#include "parser/tests/TestFiles.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace TVKParser {
namespace {

using testing::TemporaryFolder;

// One call of nextLine: what it returned and whether atEof was set afterwards.
struct Read {
    std::optional<std::string> line;
    bool atEof;
    // The defaulted comparison lets whole sequences of reads be compared with EXPECT_EQ.
    bool operator==(const Read&) const = default;
};

// Lets gtest print a Read in failure messages, quoting the line or writing none.
void PrintTo(const Read& read, std::ostream* out) {
    *out << (read.line ? "\"" + *read.line + "\"" : std::string("none")) << (read.atEof ? " at end" : "");
}

struct ReaderCase {
    std::string name;
    std::string bytes;
    std::vector<Read> reads; // every call until and including the first none at the end
    // Only the TwoByteDelimiter case overrides this, with "\r\n".
    std::string delimiter = "\n";
};

// The guard of 100 calls stops a reader that never reaches its end from hanging the test.
std::vector<Read> readAll(const std::filesystem::path& file, const std::string& delimiter,
                          std::size_t chunkSize) {
    FileStreamReader reader(file, delimiter, TextEncoding::utf8, chunkSize);
    std::vector<Read> reads;
    for (int guard = 0; guard < 100; ++guard) {
        auto line = reader.nextLine();
        reads.push_back({line, reader.atEof()});
        // A none on its own is not the end, because an undecodable line also gives none; only none
        // with atEof set stops the loop.
        if (!line && reader.atEof()) {
            break;
        }
    }
    return reads;
}

// Longer than every chunk size used, so the line has to be assembled from many chunks.
const std::string longLine(10000, 'x');

// For "a\nb", "b" already comes back with atEof true, because the file ended while it was read.
// For "a\n", the final delimiter ends "a" and no empty line follows. With the two-byte delimiter,
// a lone "\r" stays inside "b\rc".
const std::vector<ReaderCase> readerCases{
    {"EmptyFile", "", {{std::nullopt, true}}},
    {"TwoLinesWithoutFinalDelimiter", "a\nb", {{"a", false}, {"b", true}, {std::nullopt, true}}},
    {"FinalDelimiterGivesNoEmptyLine", "a\n", {{"a", false}, {std::nullopt, true}}},
    {"TwoEmptyLines", "\n\n", {{"", false}, {"", false}, {std::nullopt, true}}},
    {"CarriageReturnStaysInTheLine", "a\r\nb", {{"a\r", false}, {"b", true}, {std::nullopt, true}}},
    {"UndecodableMiddleLineIsNoneButNotTheEnd",
     "a\n\xff\xfe\nb\n",
     {{"a", false}, {std::nullopt, false}, {"b", false}, {std::nullopt, true}}},
    {"UndecodableLastLineIsNoneAtTheEnd", "a\n\xc3", {{"a", false}, {std::nullopt, true}}},
    {"OverlongAndSurrogateFormsDoNotDecode",
     "\xc0\x80\n\xed\xa0\x80\nok",
     {{std::nullopt, false}, {std::nullopt, false}, {"ok", true}, {std::nullopt, true}}},
    {"MultiByteCharacters",
     "caf\xc3\xa9\n\xf0\x9f\x93\xba tv\n",
     {{"caf\xc3\xa9", false}, {"\xf0\x9f\x93\xba tv", false}, {std::nullopt, true}}},
    {"LongLineIsReturnedWhole", longLine + "\nend", {{longLine, false}, {"end", true}, {std::nullopt, true}}},
    {"ByteOrderMarkIsNotPartOfTheFirstLine",
     "\xEF\xBB\xBF#EXTM3U\nx",
     {{"#EXTM3U", false}, {"x", true}, {std::nullopt, true}}},
    {"ByteOrderMarkAloneIsAnEmptyFile", "\xEF\xBB\xBF", {{std::nullopt, true}}},
    {"ByteOrderMarkLaterStays",
     "a\n\xEF\xBB\xBF"
     "b",
     {{"a", false},
      {"\xEF\xBB\xBF"
       "b",
       true},
      {std::nullopt, true}}},
    {"ShortFileWithoutMark", "ab", {{"ab", true}, {std::nullopt, true}}},
    {"NulBytesDecode", std::string("a\0b\n", 4), {{std::string("a\0b", 3), false}, {std::nullopt, true}}},
    {"TwoByteDelimiter",
     "a\r\nb\rc\r\n\r\n",
     {{"a", false}, {"b\rc", false}, {"", false}, {std::nullopt, true}},
     "\r\n"},
};

class FileStreamReaderCaseTest : public ::testing::TestWithParam<std::tuple<ReaderCase, std::size_t>> {};

TEST_P(FileStreamReaderCaseTest, ReadsLinesAsExpected) {
    const auto& [c, chunkSize] = GetParam();
    TemporaryFolder folder;
    const auto file = folder.write("lines.txt", c.bytes);

    EXPECT_EQ(readAll(file, c.delimiter, chunkSize), c.reads);
}

// Chunk sizes of 1 to 3 bytes put every delimiter and every multi-byte character across a chunk border.
INSTANTIATE_TEST_SUITE_P(Cases, FileStreamReaderCaseTest,
                         ::testing::Combine(::testing::ValuesIn(readerCases),
                                            ::testing::Values(std::size_t{1}, std::size_t{2}, std::size_t{3},
                                                              std::size_t{4096})),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_Chunk" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Once the end is reached, every later call again returns none with atEof set.
TEST(FileStreamReaderTest, EveryCallAfterTheEndGivesNone) {
    TemporaryFolder folder;
    FileStreamReader reader(folder.write("one.txt", "only"));
    EXPECT_EQ(reader.nextLine(), "only");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reader.nextLine(), std::nullopt);
        EXPECT_TRUE(reader.atEof());
    }
}

// A new reader of a one-byte file is not yet at its end before the first read.
TEST(FileStreamReaderTest, KeepsItsSettings) {
    TemporaryFolder folder;
    FileStreamReader reader(folder.write("one.txt", "x"), "\n", TextEncoding::utf8, 4096);
    EXPECT_EQ(reader.chunkSize(), 4096U);
    EXPECT_EQ(reader.encoding(), TextEncoding::utf8);
    EXPECT_FALSE(reader.atEof());
}

// The error carries the platform code no_such_file_or_directory and the path that failed.
TEST(FileStreamReaderTest, AMissingFileFailsToOpenWithThePlatformError) {
    TemporaryFolder folder;
    try {
        FileStreamReader reader(folder.path() / "missing.m3u");
        FAIL() << "opened a missing file";
    } catch (const std::filesystem::filesystem_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(error.path1(), folder.path() / "missing.m3u");
    }
}

TEST(FileStreamReaderTest, AFolderFailsToOpen) {
    TemporaryFolder folder;
    try {
        FileStreamReader reader(folder.path());
        FAIL() << "opened a folder";
    } catch (const std::filesystem::filesystem_error& error) {
        EXPECT_EQ(error.code(), std::errc::is_a_directory);
    }
}

// Both an empty delimiter and a zero chunk size throw invalid_argument from the constructor.
TEST(FileStreamReaderTest, RejectsAnEmptyDelimiterAndAZeroChunk) {
    TemporaryFolder folder;
    const auto file = folder.write("x.txt", "x");
    EXPECT_THROW(FileStreamReader(file, ""), std::invalid_argument);
    EXPECT_THROW(FileStreamReader(file, "\n", TextEncoding::utf8, 0), std::invalid_argument);
}

// Chunks of 2 and an undecodable third line check that views and copies also agree on the skipped
// line and on the end. The six calls run past the four lines.
TEST(FileStreamReaderTest, ViewAndCopyGiveTheSameLines) {
    TemporaryFolder folder;
    const auto file = folder.write("v.txt", "one\ntwo\n\xff\nthree");
    FileStreamReader copies(file, "\n", TextEncoding::utf8, 2);
    FileStreamReader views(file, "\n", TextEncoding::utf8, 2);
    for (int i = 0; i < 6; ++i) {
        const auto copy = copies.nextLine();
        const auto view = views.nextLineView();
        ASSERT_EQ(copy.has_value(), view.has_value());
        if (copy) {
            EXPECT_EQ(*copy, *view);
        }
        EXPECT_EQ(copies.atEof(), views.atEof());
    }
}

} // namespace
} // namespace TVKParser
