#pragma once

#include "parser/StreamReader.hpp"
#include "parser/TextEncoding.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TVKParser {

// Reads a local text file line by line in chunks, so that a playlist of any size is scanned without
// being loaded whole. Memory holds the longest line plus one chunk.
//
// nextLine() gives none both at the end of the file and for a line whose bytes do not decode; atEof()
// tells the two apart. A UTF-8 byte-order mark at the start of the file is not part of the first line.
// Not thread-safe: a reader belongs to one thread.
class FileStreamReader final : public StreamReader {
public:
    static constexpr std::size_t defaultChunkSize = 4096;

    // Throws std::filesystem::filesystem_error when the file cannot be opened for reading, and
    // std::invalid_argument for an empty delimiter or a chunk size of 0.
    explicit FileStreamReader(const std::filesystem::path& file, std::string_view delimiter = "\n",
                              TextEncoding encoding = TextEncoding::utf8,
                              std::size_t chunkSize = defaultChunkSize);
    ~FileStreamReader() override;

    FileStreamReader(const FileStreamReader&) = delete;
    FileStreamReader& operator=(const FileStreamReader&) = delete;

    bool atEof() const noexcept override { return m_atEof; }
    // Throws std::system_error when reading the file fails for a reason other than its end.
    std::optional<std::string> nextLine() override;
    // nextLine() without the copy: the view stays valid until the next call or the reader's release.
    std::optional<std::string_view> nextLineView();

    TextEncoding encoding() const noexcept { return m_encoding; }
    std::size_t chunkSize() const noexcept { return m_chunkSize; }

private:
    std::size_t readChunk();
    std::optional<std::string_view> decoded(std::size_t begin, std::size_t end) const;

    TextEncoding m_encoding;
    std::size_t m_chunkSize;
    int m_fileHandle = -1;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;    // first byte not yet handed out
    std::size_t m_end = 0;      // end of the bytes read
    std::size_t m_searched = 0; // bytes before this hold no delimiter start
    std::string m_delimData;
    bool m_atEof = false;
    bool m_atStart = true; // the byte-order mark test is still to come
};

} // namespace TVKParser
