/*
 * Opens a file with POSIX calls and hands out its delimiter-separated lines from one buffer that
 * grows and refills a chunk at a time. nextLineView() drives everything: on the first call it
 * reads until at least three bytes are buffered (or the file ends) and drops a UTF-8 byte-order
 * mark, then searches for the delimiter, calling readChunk() to compact and append more bytes
 * after each miss. Lines are views into m_buffer, so the next read may move or reallocate their
 * bytes. nextLine() copies the view.
 */
#include "parser/FileStreamReader.hpp"

#include "parser/Text.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace TVKParser {

namespace {
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void throwOpenError(const std::filesystem::path& file, int error) {
    throw std::filesystem::filesystem_error("cannot open file", file,
                                            std::error_code(error, std::generic_category()));
}
} // namespace

FileStreamReader::FileStreamReader(const std::filesystem::path& file, std::string_view delimiter,
                                   TextEncoding encoding, std::size_t chunkSize)
    : m_encoding(encoding)
    , m_chunkSize(chunkSize)
    , m_delimData(delimiter) {
    if (delimiter.empty() || !text::isValidUtf8(delimiter)) {
        throw std::invalid_argument("the line delimiter must be non-empty UTF-8 text");
    }
    if (chunkSize == 0) {
        throw std::invalid_argument("the chunk size must be at least one byte");
    }
    // open() is retried while a signal interrupts it, so EINTR never reaches the caller.
    do {
        m_fileHandle = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    } while (m_fileHandle < 0 && errno == EINTR);
    if (m_fileHandle < 0) {
        throwOpenError(file, errno);
    }
    struct stat status {};
    // A directory can be opened read-only, so it is rejected here with EISDIR. The error is taken
    // before close(), which may change errno.
    if (::fstat(m_fileHandle, &status) != 0 || S_ISDIR(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(m_fileHandle);
        throwOpenError(file, error);
    }
    m_buffer.resize(chunkSize);
}

FileStreamReader::~FileStreamReader() {
    if (m_fileHandle >= 0) {
        ::close(m_fileHandle);
    }
}

std::optional<std::string> FileStreamReader::nextLine() {
    auto line = nextLineView();
    if (!line) {
        return std::nullopt;
    }
    return std::string(*line);
}

std::optional<std::string_view> FileStreamReader::nextLineView() {
    if (m_atEof) {
        return std::nullopt;
    }
    for (;;) {
        if (m_atStart) {
            // With one-byte chunks this reads three times before the mark test. A file shorter
            // than the mark ends the loop when read() gives 0.
            if (m_end - m_begin < byteOrderMark.size() && readChunk() > 0) {
                continue;
            }
            m_atStart = false;
            if (std::string_view(m_buffer.data() + m_begin, m_end - m_begin).starts_with(byteOrderMark)) {
                m_begin += byteOrderMark.size();
                m_searched = m_begin;
            }
        }
        const std::string_view pending(m_buffer.data(), m_end);
        // m_searched skips bytes already searched on an earlier miss, so a long line is not
        // scanned again from its start after every chunk.
        const std::size_t from = std::max(m_begin, m_searched);
        const std::size_t found =
            m_delimData.size() == 1 ? pending.find(m_delimData[0], from) : pending.find(m_delimData, from);
        if (found != std::string_view::npos) {
            const std::size_t lineBegin = m_begin;
            m_begin = found + m_delimData.size();
            m_searched = m_begin;
            return decoded(lineBegin, found);
        }
        // A delimiter may straddle the chunk boundary: search its possible start again.
        m_searched = std::max(m_begin, m_end - std::min(m_end, m_delimData.size() - 1));
        if (readChunk() > 0) {
            continue;
        }
        // The file ended without a final delimiter: what remains is the last line, and an empty
        // remainder means no line.
        m_atEof = true;
        if (m_begin == m_end) {
            return std::nullopt;
        }
        const std::size_t lineBegin = m_begin;
        m_begin = m_end;
        return decoded(lineBegin, m_end);
    }
}

std::size_t FileStreamReader::readChunk() {
    // Handed-out bytes are dropped by moving the unread tail to the front. This shift invalidates
    // earlier views.
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_searched -= std::min(m_searched, m_begin);
        m_begin = 0;
    }
    // Growth makes room for one full chunk and at least doubles the buffer, so long lines cost few
    // reallocations.
    if (m_buffer.size() < m_end + m_chunkSize) {
        m_buffer.resize(std::max(m_end + m_chunkSize, m_buffer.size() * 2));
    }
    ssize_t count = 0;
    do {
        count = ::read(m_fileHandle, m_buffer.data() + m_end, m_chunkSize);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot read the playlist file");
    }
    // A count of 0 means end of file, which callers test through the return value.
    m_end += static_cast<std::size_t>(count);
    return static_cast<std::size_t>(count);
}

std::optional<std::string_view> FileStreamReader::decoded(std::size_t begin, std::size_t end) const {
    const std::string_view bytes(m_buffer.data() + begin, end - begin);
    // m_begin has already moved past these bytes, so an undecodable line is skipped rather than
    // retried.
    if (!text::isValidUtf8(bytes)) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace TVKParser
