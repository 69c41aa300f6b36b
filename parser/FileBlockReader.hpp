#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace TVKParser {

// Reads a local text file in blocks of whole lines, so that the lines of a playlist can be cut and decoded
// by several threads at once. A block holds about one chunk: every line that ends in it, with its line
// feed; the file's last line may lack one. A line longer than a chunk makes its block longer.
// Lines are not decoded here. A UTF-8 byte-order mark at the start of the file is dropped.
// next() reads front to back and belongs to one thread; readAt() and readLinesAt() may run on several
// threads at once. Blocks may travel between threads.
class FileBlockReader {
public:
    // Bytes of whole lines; reusable storage that next() refills.
    class Block {
    public:
        std::string_view view() const noexcept { return {m_bytes.get() + m_begin, m_size}; }
        // Where the block's first byte stands in the file.
        std::uint64_t offset() const noexcept { return m_offset; }

    private:
        friend class FileBlockReader;
        std::unique_ptr<char[]> m_bytes;
        std::size_t m_capacity = 0;
        std::size_t m_begin = 0; // where the view starts in the storage
        std::size_t m_size = 0;
        std::uint64_t m_offset = 0;
    };

    // How far readLinesAt() reads at a time past its range to finish the range's last line.
    static constexpr std::size_t lineStep = 16 * 1024;

    // Throws std::filesystem::filesystem_error when the file cannot be opened for reading, and
    // std::invalid_argument for a chunk size of 0.
    FileBlockReader(const std::filesystem::path& file, std::size_t chunkSize);
    ~FileBlockReader();

    FileBlockReader(const FileBlockReader&) = delete;
    FileBlockReader& operator=(const FileBlockReader&) = delete;

    // Refills the block with the next lines, reusing its storage when large enough. False at the end of
    // the file. Throws std::system_error when reading fails for a reason other than the end.
    bool next(Block& block);
    // Refills the block with `size` bytes from `offset` of the file, as an earlier next() gave them.
    // Safe to call from several threads at once; does not move next()'s position. Throws
    // std::system_error when reading fails, and std::runtime_error when the file ended sooner.
    void readAt(std::uint64_t offset, std::size_t size, Block& block) const;
    // Refills the block with the lines that start in [from, to) of the file, each to its line feed, so
    // that consecutive ranges give consecutive blocks of whole lines, as next() would with other cuts.
    // The block is empty when no line starts in the range; false when the file ends before `from`.
    // Safe to call from several threads at once. Throws std::system_error when reading fails.
    bool readLinesAt(std::uint64_t from, std::uint64_t to, Block& block) const;
    // Gives the block room for what readLinesAt() reads for a range of one chunk with a line of common
    // length past it, its memory backed at once: blocks that are made ready up front on one thread
    // spare the reading threads a page fault per page.
    void prepare(Block& block) const;

private:
    std::size_t readInto(Block& block);
    // Appends up to `count` bytes from `position` of the file to the block; fewer at the end of the file.
    std::size_t append(std::uint64_t position, std::size_t count, Block& block) const;
    static void reserve(Block& block, std::size_t capacity);

    int m_fileHandle = -1;
    std::size_t m_chunkSize;
    std::string m_carry;        // the start of a line that the last block could not finish
    std::uint64_t m_offset = 0; // where the carry (or the next block) starts in the file
    bool m_atStart = true;
    bool m_atEof = false;
};

} // namespace TVKParser
