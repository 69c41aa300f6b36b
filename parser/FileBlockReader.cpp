#include "parser/FileBlockReader.hpp"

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
    reserve(block, m_carry.size() + m_chunkSize);
    std::memcpy(block.m_bytes.get(), m_carry.data(), m_carry.size());
    block.m_size = m_carry.size();
    block.m_offset = m_offset;
    std::size_t searched = m_carry.size(); // bytes before this hold no line feed
    m_carry.clear();
    for (;;) {
        if (!m_atEof && readInto(block) == 0) {
            m_atEof = true;
        }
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
        if (m_atEof) {
            m_offset = block.m_offset + block.m_size;
            return block.m_size > 0;
        }
        // The block ends after its last line feed; what follows waits for the next block.
        const char* data = block.m_bytes.get();
        const auto* lastFeed =
            static_cast<const char*>(::memrchr(data + searched, '\n', block.m_size - searched));
        if (lastFeed != nullptr) {
            const std::size_t end = static_cast<std::size_t>(lastFeed - data) + 1;
            m_carry.assign(data + end, block.m_size - end);
            block.m_size = end;
            m_offset = block.m_offset + end;
            return true;
        }
        searched = block.m_size;
        reserve(block, block.m_size + m_chunkSize); // one line longer than a chunk
    }
}

void FileBlockReader::readAt(std::uint64_t offset, std::size_t size, Block& block) const {
    reserve(block, size);
    block.m_size = 0;
    block.m_offset = offset;
    while (block.m_size < size) {
        const ssize_t count = ::pread(m_fileHandle, block.m_bytes.get() + block.m_size, size - block.m_size,
                                      static_cast<off_t>(offset + block.m_size));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "cannot read the playlist file");
        }
        if (count == 0) {
            throw std::runtime_error("the playlist file is shorter than when it was first read");
        }
        block.m_size += static_cast<std::size_t>(count);
    }
}

std::size_t FileBlockReader::readInto(Block& block) {
    if (block.m_capacity - block.m_size < m_chunkSize) {
        reserve(block, block.m_size + m_chunkSize);
    }
    ssize_t count = 0;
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
    const std::size_t grown = std::max(capacity, block.m_capacity * 2);
    auto bytes = std::make_unique_for_overwrite<char[]>(grown);
    if (block.m_size > 0) {
        std::memcpy(bytes.get(), block.m_bytes.get(), block.m_size);
    }
    block.m_bytes = std::move(bytes);
    block.m_capacity = grown;
}

} // namespace TVKParser
