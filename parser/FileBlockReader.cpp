/*
 * Cuts a file into blocks of whole lines in two ways. next() reads forward with read() and keeps
 * the unfinished tail of each chunk in m_carry for the next block. readAt() and readLinesAt() use
 * pread() at given offsets and move no shared position, so several threads can call them. All of
 * them fill a Block through readInto() or append(), which grow its storage with reserve().
 */
#include "parser/FileBlockReader.hpp"

#include "parser/Prefault.hpp"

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
// Dropped only at the very start of the file, by next() and by readLinesAt() for a range from 0.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
} // namespace

FileBlockReader::FileBlockReader(const std::filesystem::path& file, std::size_t chunkSize)
    : m_chunkSize(chunkSize) {
    if (chunkSize == 0) {
        throw std::invalid_argument("the chunk size must be at least one byte");
    }
    do {
        m_fileHandle = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    } while (m_fileHandle < 0 && errno == EINTR);
    int error = errno;
    struct stat status {};
    // A directory can be opened for reading, so fstat() catches it and it is reported as EISDIR; a
    // failing fstat() reports its own errno.
    if (m_fileHandle >= 0 && (::fstat(m_fileHandle, &status) != 0 || S_ISDIR(status.st_mode))) {
        error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(m_fileHandle);
        m_fileHandle = -1;
    }
    if (m_fileHandle < 0) {
        throw std::filesystem::filesystem_error("cannot open file", file,
                                                std::error_code(error, std::generic_category()));
    }
}

FileBlockReader::~FileBlockReader() {
    if (m_fileHandle >= 0) {
        ::close(m_fileHandle);
    }
}

bool FileBlockReader::next(Block& block) {
    if (m_atEof && m_carry.empty()) {
        return false;
    }
    block.m_begin = 0;
    reserve(block, m_carry.size() + m_chunkSize);
    std::memcpy(block.m_bytes.get(), m_carry.data(), m_carry.size());
    block.m_size = m_carry.size();
    block.m_offset = m_offset;
    // The carry lies after the previous block's last line feed, so only newly read bytes need
    // searching.
    std::size_t searched = m_carry.size(); // bytes before this hold no line feed
    m_carry.clear();
    for (;;) {
        if (!m_atEof && readInto(block) == 0) {
            m_atEof = true;
        }
        // At least three bytes are gathered before testing for the mark, unless the file is
        // shorter; the offset moves past the mark so that it stays a file position.
        if (m_atStart) {
            if (block.m_size < byteOrderMark.size() && !m_atEof) {
                continue;
            }
            m_atStart = false;
            if (block.view().starts_with(byteOrderMark)) {
                std::memmove(block.m_bytes.get(), block.m_bytes.get() + byteOrderMark.size(),
                             block.m_size - byteOrderMark.size());
                block.m_size -= byteOrderMark.size();
                block.m_offset += byteOrderMark.size();
                searched = 0;
            }
        }
        // At the end of the file, whatever remains is the last line, with or without a line feed;
        // an empty remainder ends the reading.
        if (m_atEof) {
            m_offset = block.m_offset + block.m_size;
            return block.m_size > 0;
        }
        // The block ends after its last line feed; what follows waits for the next block.
        const char* data = block.m_bytes.get();
        const auto* lastFeed =
            static_cast<const char*>(::memrchr(data + searched, '\n', block.m_size - searched));
        // With a chunk of 4 reading a, b, line feed, c, d from offset 0, the block keeps the first
        // three bytes, c and d are carried, and m_offset becomes 3.
        if (lastFeed != nullptr) {
            const std::size_t end = static_cast<std::size_t>(lastFeed - data) + 1;
            m_carry.assign(data + end, block.m_size - end);
            block.m_size = end;
            m_offset = block.m_offset + end;
            return true;
        }
        // With no line feed yet, the block is the start of one long line: another chunk is
        // appended, and only that chunk is searched next.
        searched = block.m_size;
        reserve(block, block.m_size + m_chunkSize); // one line longer than a chunk
    }
}

void FileBlockReader::readAt(std::uint64_t offset, std::size_t size, Block& block) const {
    block.m_begin = 0;
    block.m_size = 0;
    block.m_offset = offset;
    // A short read means the file shrank since these offsets were taken.
    if (append(offset, size, block) < size) {
        throw std::runtime_error("the playlist file is shorter than when it was first read");
    }
}

bool FileBlockReader::readLinesAt(std::uint64_t from, std::uint64_t to, Block& block) const {
    block.m_begin = 0;
    block.m_size = 0;
    if (to <= from) {
        block.m_offset = from;
        return true;
    }
    // The byte before `from` tells whether a line starts right at it; the first three tell whether the
    // file opens with a byte-order mark.
    const std::uint64_t first = from == 0 ? 0 : from - 1;
    const auto asked =
        static_cast<std::size_t>(std::max<std::uint64_t>(to - first, from == 0 ? byteOrderMark.size() : 0));
    bool atEof = append(first, asked, block) < asked;
    // Nothing was read at or past from: the file ends before the range, as it does for an empty
    // file with from 0.
    if (first + block.m_size <= from) {
        block.m_size = 0;
        block.m_offset = from;
        return false;
    }
    const char* data = block.m_bytes.get();
    std::size_t begin = 0;
    if (from == 0) {
        if (block.view().starts_with(byteOrderMark)) {
            begin = byteOrderMark.size();
        }
    } else {
        // A line starts after each line feed; one at the last byte read starts no line in the range.
        const std::size_t searched =
            static_cast<std::size_t>(std::min<std::uint64_t>(block.m_size, to - first));
        // In that example, a line feed at byte 9 is found at index 0, so begin is 1, the line at
        // byte 10. The last byte read is left out because a line it ends would start at to.
        const void* feed = std::memchr(data, '\n', searched - 1);
        if (feed == nullptr) {
            block.m_size = 0;
            block.m_offset = from;
            return true; // inside a line that started earlier
        }
        begin = static_cast<std::size_t>(static_cast<const char*>(feed) - data) + 1;
    }
    // The last line that starts in the range ends at the first line feed from the range's last byte on.
    std::size_t searchFrom = std::max<std::size_t>(begin, static_cast<std::size_t>(to - 1 - first));
    std::size_t end = 0;
    for (;;) {
        if (searchFrom < block.m_size) {
            data = block.m_bytes.get();
            const void* feed = std::memchr(data + searchFrom, '\n', block.m_size - searchFrom);
            if (feed != nullptr) {
                end = static_cast<std::size_t>(static_cast<const char*>(feed) - data) + 1;
                break;
            }
            searchFrom = block.m_size;
        }
        if (atEof) {
            end = block.m_size;
            break;
        }
        // Each further read is at most a chunk and at most lineStep, appended after the bytes
        // already held.
        const std::size_t step = std::min(m_chunkSize, lineStep);
        atEof = append(first + block.m_size, step, block) < step;
    }
    block.m_begin = begin;
    block.m_size = end - begin;
    block.m_offset = first + begin;
    return true;
}

void FileBlockReader::prepare(Block& block) const {
    // Room for one chunk, the byte before the range and one step past it; if the sum wraps around,
    // only a chunk is reserved.
    const std::size_t room = m_chunkSize + 1 + std::min(m_chunkSize, lineStep);
    reserve(block, room > m_chunkSize ? room : m_chunkSize);
}

std::size_t FileBlockReader::append(std::uint64_t position, std::size_t count, Block& block) const {
    reserve(block, block.m_size + count);
    std::size_t done = 0;
    // pread() may return fewer bytes than asked for, so reading goes on until count bytes arrive
    // or it returns 0 at the end of the file; interrupted calls are retried.
    while (done < count) {
        const ssize_t read = ::pread(m_fileHandle, block.m_bytes.get() + block.m_size, count - done,
                                     static_cast<off_t>(position + done));
        if (read < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "cannot read the playlist file");
        }
        if (read == 0) {
            break;
        }
        block.m_size += static_cast<std::size_t>(read);
        done += static_cast<std::size_t>(read);
    }
    return done;
}

std::size_t FileBlockReader::readInto(Block& block) {
    if (block.m_capacity - block.m_size < m_chunkSize) {
        reserve(block, block.m_size + m_chunkSize);
    }
    ssize_t count = 0;
    // A single read(): it may return less than a chunk, and 0 at the end of the file, which next()
    // takes as the end.
    do {
        count = ::read(m_fileHandle, block.m_bytes.get() + block.m_size, m_chunkSize);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot read the playlist file");
    }
    block.m_size += static_cast<std::size_t>(count);
    return static_cast<std::size_t>(count);
}

void FileBlockReader::reserve(Block& block, std::size_t capacity) {
    if (block.m_capacity >= capacity) {
        return;
    }
    // Capacity at least doubles, so a long line is copied few times. New memory is faulted in
    // here, and only the bytes held from the start of storage are kept.
    const std::size_t grown = std::max(capacity, block.m_capacity * 2);
    auto bytes = std::make_unique_for_overwrite<char[]>(grown);
    prefault(bytes.get(), grown);
    if (block.m_size > 0) {
        std::memcpy(bytes.get(), block.m_bytes.get(), block.m_size);
    }
    block.m_bytes = std::move(bytes);
    block.m_capacity = grown;
}

} // namespace TVKParser
