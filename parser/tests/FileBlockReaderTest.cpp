/*
 * Tests the block reader, which reads a file in chunks of a chosen size and hands out blocks that
 * end after a line feed. next() walks the file from the start into a Block that is reused between
 * calls. readLinesAt() returns, for a byte range, every line that starts inside that range, so
 * consecutive ranges cover the file exactly once. readAt() reads a block back from its offset and
 * size. The same table of files runs through both paths, and the byte order mark is dropped from
 * the first block only.
 */
#include "parser/FileBlockReader.hpp"

#include "parser/tests/TestFiles.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace TVKParser {
namespace {

using testing::TemporaryFolder;

// Copies each view into a string, because the next call overwrites the same Block.
std::vector<std::string> blocksOf(const std::filesystem::path& file, std::size_t chunkSize) {
    FileBlockReader reader(file, chunkSize);
    FileBlockReader::Block block;
    std::vector<std::string> blocks;
    while (reader.next(block)) {
        blocks.emplace_back(block.view());
    }
    EXPECT_FALSE(reader.next(block)); // stays at the end
    return blocks;
}

// One file's bytes, the chunk size to read it with, and the blocks next() must return; name
// becomes the test name.
struct BlockReaderCase {
    std::string name;
    std::string bytes;
    std::size_t chunkSize;
    std::vector<std::string> blocks;
};

class FileBlockReaderTest : public ::testing::TestWithParam<BlockReaderCase> {};

TEST_P(FileBlockReaderTest, CutsAfterTheLastLineFeedOfEachChunk) {
    const BlockReaderCase& c = GetParam();
    TemporaryFolder folder;
    EXPECT_EQ(blocksOf(folder.write("f.m3u", c.bytes), c.chunkSize), c.blocks);
}

// In LinesCarriedToTheNextBlock the first 4-byte chunk "ab\nc" is cut after "ab\n", and "c"
// carries over into the next block. In LineLongerThanAChunk no 3-byte chunk holds a line feed, so
// reading continues until one is found and the whole line comes back as a single block.
INSTANTIATE_TEST_SUITE_P(
    Files, FileBlockReaderTest,
    ::testing::Values(BlockReaderCase{"Empty", "", 8, {}},
                      BlockReaderCase{"OneChunk", "ab\ncd\n", 64, {"ab\ncd\n"}},
                      BlockReaderCase{"LastLineWithoutFeed", "ab\ncd", 64, {"ab\n", "cd"}},
                      BlockReaderCase{
                          "LinesCarriedToTheNextBlock", "ab\ncd\nef\n", 4, {"ab\n", "cd\n", "ef\n"}},
                      BlockReaderCase{"LineLongerThanAChunk", "abcdefghij\nk\n", 3, {"abcdefghij\n", "k\n"}},
                      BlockReaderCase{"ByteOrderMarkDropped",
                                      "\xEF\xBB\xBF"
                                      "a\nb",
                                      2,
                                      {"a\n", "b"}},
                      BlockReaderCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", 1, {}},
                      BlockReaderCase{"ShortFile", "a", 1, {"a"}},
                      BlockReaderCase{"CarriageReturnsStay", "a\r\nb\r\n", 3, {"a\r\n", "b\r\n"}}),
    [](const auto& info) { return info.param.name; });

// Opening fails in the constructor with a filesystem_error, both for a path that does not exist
// and for a folder.
TEST(FileBlockReaderOpenTest, MissingFileAndFolderFailToOpen) {
    TemporaryFolder folder;
    EXPECT_THROW(FileBlockReader(folder.path() / "missing.m3u", 64), std::filesystem::filesystem_error);
    EXPECT_THROW(FileBlockReader(folder.path(), 64), std::filesystem::filesystem_error);
}

// With chunks of 3, "bb\n" fits in the storage the first block allocated, so the second next()
// must reuse it and the data pointer stays the same.
TEST(FileBlockReaderOpenTest, ABlockIsReusedWhenLargeEnough) {
    TemporaryFolder folder;
    FileBlockReader reader(folder.write("f.m3u", "aa\nbb\ncc\n"), 3);
    FileBlockReader::Block block;
    ASSERT_TRUE(reader.next(block));
    const char* storage = block.view().data();
    ASSERT_TRUE(reader.next(block));
    EXPECT_EQ(block.view(), "bb\n");
    EXPECT_EQ(block.view().data(), storage);
}

// The blocks that readLinesAt() gives for the consecutive ranges of `chunkSize` bytes, empty ones left out,
// each checked to be readable again with readAt().
std::vector<std::string> rangeBlocksOf(const std::filesystem::path& file, std::size_t chunkSize) {
    const FileBlockReader reader(file, chunkSize);
    FileBlockReader::Block block;
    FileBlockReader::Block again;
    std::vector<std::string> blocks;
    // The loop ends at the first range readLinesAt() rejects. A range that falls inside a long
    // line gives an empty block and is skipped.
    for (std::uint64_t from = 0; reader.readLinesAt(from, from + chunkSize, block); from += chunkSize) {
        if (block.view().empty()) {
            continue;
        }
        blocks.emplace_back(block.view());
        // Reading back by offset and size must give the same bytes, which shows that offset() is
        // the position of the block's first byte in the file.
        reader.readAt(block.offset(), block.view().size(), again);
        EXPECT_EQ(again.view(), block.view());
    }
    return blocks;
}

std::string joined(const std::vector<std::string>& blocks) {
    std::string all;
    for (const auto& block : blocks) {
        all += block;
    }
    return all;
}

// At every chunk size, including 1 and 2, which split the mark and each line, the range blocks
// joined together must equal the next() blocks joined together, so no line is lost or repeated at
// a range border.
TEST_P(FileBlockReaderTest, RangesGiveTheSameLinesInWholeLineBlocks) {
    const BlockReaderCase& c = GetParam();
    TemporaryFolder folder;
    const auto file = folder.write("f.m3u", c.bytes);

    for (const std::size_t chunkSize : {c.chunkSize, std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
        const auto blocks = rangeBlocksOf(file, chunkSize);
        EXPECT_EQ(joined(blocks), joined(c.blocks)) << "chunks of " << chunkSize;
        for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].back(), '\n') << "chunks of " << chunkSize; // only the last may lack one
        }
    }
}

// Lines start at 0, 3 and 10. Range 0..4 holds the starts 0 and 3, so it reads through "cdefgh\n"
// to byte 10. Ranges 4..8 and 8..10 hold no line start and are empty, 10..14 holds "ij\n", and a
// range starting at 13, the file size, returns false.
TEST(FileBlockReaderRangeTest, ALineBelongsToTheRangeItStartsIn) {
    TemporaryFolder folder;
    const auto file = folder.write("f.m3u", "ab\ncdefgh\nij\n");
    const FileBlockReader reader(file, 4);
    FileBlockReader::Block block;

    ASSERT_TRUE(reader.readLinesAt(0, 4, block)); // "ab\n" and the line starting at 3
    EXPECT_EQ(block.view(), "ab\ncdefgh\n");
    EXPECT_EQ(block.offset(), 0U);
    ASSERT_TRUE(reader.readLinesAt(4, 8, block)); // inside "cdefgh"
    EXPECT_EQ(block.view(), "");
    ASSERT_TRUE(reader.readLinesAt(8, 10, block)); // the line feed before "ij" ends at 9
    EXPECT_EQ(block.view(), "");
    ASSERT_TRUE(reader.readLinesAt(10, 14, block)); // "ij\n" starts right at 10
    EXPECT_EQ(block.view(), "ij\n");
    EXPECT_EQ(block.offset(), 10U);
    EXPECT_FALSE(reader.readLinesAt(13, 17, block)); // past the end
    EXPECT_FALSE(reader.readLinesAt(100, 104, block));
}

// The mark takes bytes 0..3, so range 0..1 gives "a\n" with offset 3, its real position in the
// file. Range 1..2 lies inside the mark and gives nothing, and "b\n" starts at 5.
TEST(FileBlockReaderRangeTest, TheByteOrderMarkIsDroppedFromTheFirstRangeOnly) {
    TemporaryFolder folder;
    const auto file = folder.write("f.m3u", "\xEF\xBB\xBF"
                                            "a\nb\n");
    const FileBlockReader reader(file, 1);
    FileBlockReader::Block block;

    ASSERT_TRUE(reader.readLinesAt(0, 1, block));
    EXPECT_EQ(block.view(), "a\n");
    EXPECT_EQ(block.offset(), 3U);
    ASSERT_TRUE(reader.readLinesAt(1, 2, block));
    EXPECT_EQ(block.view(), "");
    ASSERT_TRUE(reader.readLinesAt(5, 6, block));
    EXPECT_EQ(block.view(), "b\n");
}

TEST(FileBlockReaderRangeTest, ALastLineLongerThanAChunkIsReadToItsEnd) {
    TemporaryFolder folder;
    // The line is several lineSteps long, so the search for its line feed has to reach past one
    // step more than once. The last line "b" has no feed and ends at the end of the file.
    const std::string longLine(3 * FileBlockReader::lineStep + 5, 'x');
    const auto file = folder.write("f.m3u", "a\n" + longLine + "\nb");
    const FileBlockReader reader(file, 4);
    FileBlockReader::Block block;

    ASSERT_TRUE(reader.readLinesAt(0, 4, block));
    EXPECT_EQ(block.view(), "a\n" + longLine + "\n");
    ASSERT_TRUE(reader.readLinesAt(4, 8, block));
    EXPECT_EQ(block.view(), "");
    const std::uint64_t last = 2 + longLine.size() + 1;
    ASSERT_TRUE(reader.readLinesAt(last, last + 4, block));
    EXPECT_EQ(block.view(), "b");
}

// After prepare(), neither readLinesAt() nor readAt() may move the block's storage, across 200
// entries read in ranges of 256 bytes.
TEST(FileBlockReaderRangeTest, APreparedBlockHoldsARangeWithoutGrowing) {
    TemporaryFolder folder;
    std::string bytes;
    for (int i = 0; i < 200; ++i) {
        bytes +=
            "#EXTINF:-1,Channel " + std::to_string(i) + "\nhttp://example.com/" + std::to_string(i) + "\n";
    }
    const auto file = folder.write("f.m3u", bytes);
    const FileBlockReader reader(file, 256);
    FileBlockReader::Block block;
    reader.prepare(block);
    ASSERT_TRUE(reader.readLinesAt(0, 256, block));
    const char* storage = block.view().data();

    std::string all(block.view());
    for (std::uint64_t from = 256; reader.readLinesAt(from, from + 256, block); from += 256) {
        all += block.view();
        // The offset and size come from the same block that readAt() writes into.
        reader.readAt(block.offset(), block.view().size(), block);
        EXPECT_EQ(block.view().data(), storage);
    }
    EXPECT_EQ(all, bytes);
}

} // namespace
} // namespace TVKParser
