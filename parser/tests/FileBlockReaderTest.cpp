#include "parser/FileBlockReader.hpp"

#include "parser/tests/TestFiles.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace TVKParser {
namespace {

using testing::TemporaryFolder;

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

TEST(FileBlockReaderOpenTest, MissingFileAndFolderFailToOpen) {
    TemporaryFolder folder;
    EXPECT_THROW(FileBlockReader(folder.path() / "missing.m3u", 64), std::filesystem::filesystem_error);
    EXPECT_THROW(FileBlockReader(folder.path(), 64), std::filesystem::filesystem_error);
}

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

} // namespace
} // namespace TVKParser
