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
// Not thread-safe: a reader belongs to one thread; blocks may travel to others.
class FileBlockReader {
public:
    // Bytes of whole lines; reusable storage that next() refills.
    class Block {
    public:
        std::string_view view() const noexcept { return {m_bytes.get(), m_size}; }
        // Where the block's first byte stands in the file.
        std::uint64_t offset() const noexcept { return m_offset; }

    private:
        friend class FileBlockReader;
        std::unique_ptr<char[]> m_bytes;
        std::size_t m_capacity = 0;
        std::size_t m_size = 0;
        std::uint64_t m_offset = 0;
    };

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

private:
    std::size_t readInto(Block& block);
    static void reserve(Block& block, std::size_t capacity);

    int m_fileHandle = -1;
    std::size_t m_chunkSize;
    std::string m_carry;        // the start of a line that the last block could not finish
    std::uint64_t m_offset = 0; // where the carry (or the next block) starts in the file
    bool m_atStart = true;
    bool m_atEof = false;
};

} // namespace TVKParser
