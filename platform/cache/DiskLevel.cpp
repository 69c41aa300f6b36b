/*
 * Keeps one cache folder of entry files using POSIX calls. The constructor checks the name and
 * creates the folder. entryPath names each entry by Sha256::hex of its key. read opens and decodes
 * that file and compares the stored key, while write goes through a temporary file that is renamed
 * over the entry. remove, removeAll, trim and totalSize work on the directory listing: only names
 * of 64 lowercase hex digits count as entries, temporary files are removed only by removeAll, and
 * other files are left alone.
 */
#include "platform/cache/DiskLevel.hpp"

#include "platform/cache/CacheError.hpp"
#include "platform/cache/Sha256.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform::cache {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view tempPrefix = ".tmp-";
constexpr std::size_t entryNameLength = 64;

// Owns one descriptor and closes it on destruction unless close() already did; copying is deleted
// so the descriptor is closed only once.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) noexcept
        : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int get() const noexcept { return m_fd; }
    // Closes now so that a failing close (a lost write) is seen; answers errno or 0.
    int close() noexcept {
        // Setting m_fd to -1 first keeps the destructor from closing the same number again, even
        // when close fails.
        const int result = ::close(std::exchange(m_fd, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

std::string describe(int error) {
    return std::generic_category().message(error);
}

[[noreturn]] void failIo(const std::string& what, const fs::path& path, int error) {
    throw CacheError(CacheError::Kind::io, what + " \"" + path.string() + "\": " + describe(error));
}

// errno is read first, before anything can change it.
[[noreturn]] void failErrno(const char* what, const fs::path& path) {
    const int error = errno;
    failIo(what, path, error);
}

bool isEntryName(std::string_view name) {
    // Accepts digits and lowercase a to f only; any other file in the folder is skipped by
    // listing, trimming and removeAll.
    return name.size() == entryNameLength && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool isTempName(std::string_view name) {
    // substr on a name shorter than the prefix returns the whole name, so short names compare
    // unequal instead of throwing.
    return name.substr(0, tempPrefix.size()) == tempPrefix;
}

void checkName(const std::string& name, const fs::path& directory) {
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
    if (!plain)
        throw CacheError(CacheError::Kind::invalidConfiguration,
                         "cache name \"" + name + "\" is no plain folder name");
    if (directory.empty())
        throw CacheError(CacheError::Kind::invalidConfiguration, "no directory for cache \"" + name + "\"");
}

// Makes `path` and its missing parents, each owner-only.
void makeFolder(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (!S_ISDIR(status.st_mode))
            failIo("cannot create cache folder", path, ENOTDIR);
        return;
    }
    // Only a missing path goes on to creation; any other stat failure, such as EACCES, is
    // reported.
    if (errno != ENOENT)
        failErrno("cannot create cache folder", path);
    const fs::path parent = path.parent_path();
    // Parents are made first, by recursion. The check stops at the root, whose parent is itself,
    // and at the first part of a relative path, whose parent is empty.
    if (!parent.empty() && parent != path)
        makeFolder(parent);
    if (::mkdir(path.c_str(), 0700) != 0) {
        const int error = errno;
        // EEXIST is tolerated when the path is a directory by now, as when another process made it
        // between stat and mkdir.
        if (error != EEXIST || ::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            failIo("cannot create cache folder", path, error);
    }
}

timespec toTimespec(Expiry::TimePoint point) {
    const auto sinceEpoch = point.time_since_epoch();
    // floor keeps tv_nsec non-negative for times before the epoch: -1.5 s gives tv_sec -2 and
    // tv_nsec 500000000.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    timespec result{};
    result.tv_sec = static_cast<time_t>(seconds.count());
    result.tv_nsec =
        static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count());
    return result;
}

struct EntryFile {
    std::string name;
    std::uintmax_t size = 0;
    timespec modified{};
};

std::vector<EntryFile> listEntryFiles(const fs::path& folder) {
    std::vector<EntryFile> files;
    std::error_code error;
    // Iteration stops at the first error. A folder that vanished yields an empty list rather than
    // an error.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (!isEntryName(name))
            continue;
        struct stat status {};
        // lstat does not follow links, so a symbolic link with an entry name is neither counted
        // nor trimmed.
        if (::lstat(it->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        files.push_back({std::move(name), static_cast<std::uintmax_t>(status.st_size), status.st_mtim});
    }
    if (error && error != std::errc::no_such_file_or_directory)
        failIo("cannot list cache folder", folder, error.value());
    return files;
}

} // namespace

DiskLevel::DiskLevel(const DiskConfig& config)
    : m_name(config.name) {
    // The name is checked before it is joined, so ".." or a name with a slash cannot point outside
    // the directory.
    checkName(config.name, config.directory);
    m_folder = (config.directory / config.name).lexically_normal();
    makeFolder(m_folder);
}

fs::path DiskLevel::entryPath(const std::string& key) const {
    return m_folder / Sha256::hex(key);
}

DiskLevel::ReadEntry DiskLevel::read(const std::string& key) const {
    const fs::path path = entryPath(key);
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        // errno still holds the error from open here; only a missing file means the key has no
        // entry.
        if (errno == ENOENT)
            throw CacheError(CacheError::Kind::notFound, "\"" + m_name + "\"");
        failErrno("cannot open cache entry", path);
    }

    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            failErrno("cannot read cache entry", path);
        }
        if (count == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
    }

    ReadEntry result;
    try {
        result.entry = DiskEntry::decode(text);
    } catch (const CacheError& error) {
        // Rethrown with the cache name and the file name, so the message says which file failed
        // without naming the key.
        throw CacheError(CacheError::Kind::undecodable,
                         "\"" + m_name + "\" entry " + path.filename().string() + ": " + error.what());
    }
    // Keys with the same hash would share one file; the stored key tells them apart.
    if (result.entry.key != key) {
        throw CacheError(CacheError::Kind::keyMismatch,
                         "\"" + m_name + "\" entry " + path.filename().string());
    }
    result.size = text.size();
    return result;
}

std::size_t DiskLevel::write(const std::string& text, const std::string& key, Expiry::TimePoint now) {
    const fs::path path = entryPath(key);
    // The temporary file lies in the entry's own folder, so the rename below stays within one file
    // system. Its name is the prefix, then the entry name, then six characters that mkostemp
    // replaces.
    const std::string pattern =
        (m_folder / (std::string(tempPrefix) + path.filename().string() + "-XXXXXX")).string();
    std::string temporary = pattern;
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // The folder was removed while the cache is open (someone cleared the caches): make it again.
        makeFolder(m_folder);
        temporary = pattern; // a failed call may have changed the pattern
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    }
    if (fd < 0)
        failErrno("cannot create cache entry", m_folder);
    FileDescriptor file(fd);

    // Unlinks the temporary file before throwing, so a failed write leaves the old entry in place
    // and no partial file behind.
    auto failAndClean = [&](const char* what, int error) {
        ::unlink(temporary.c_str());
        failIo(what, path, error);
    };

    std::size_t written = 0;
    // A write may take fewer bytes than asked; the loop goes on from the first unwritten byte, and
    // EINTR retries.
    while (written < text.size()) {
        const ssize_t count = ::write(file.get(), text.data() + written, text.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            failAndClean("cannot write cache entry", errno);
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fchmod(file.get(), 0600) != 0)
        failAndClean("cannot set permissions of cache entry", errno);
    const timespec modified = toTimespec(now);
    // Access and modification times both become `now`; trim orders entries by the modification
    // time.
    const timespec times[2] = {modified, modified};
    if (::futimens(file.get(), times) != 0)
        failAndClean("cannot set time of cache entry", errno);
    // On disk before the rename, so that a crash cannot leave the new name on an empty file.
    if (::fsync(file.get()) != 0)
        failAndClean("cannot flush cache entry", errno);
    // Closing is checked because some write errors are first reported there; after this the
    // FileDescriptor no longer closes anything.
    if (const int error = file.close(); error != 0)
        failAndClean("cannot close cache entry", error);
    // rename replaces any existing entry of the key. On failure the temporary file is unlinked and
    // the old entry stays.
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        failAndClean("cannot store cache entry", errno);
    return text.size();
}

void DiskLevel::remove(const std::string& key) {
    const fs::path path = entryPath(key);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        failErrno("cannot remove cache entry", path);
}

void DiskLevel::removeAll() {
    std::error_code error;
    std::vector<fs::path> doomed;
    // Paths are collected first and unlinked only after the listing, so the folder does not change
    // while it is iterated. Leftover temporary files are removed too.
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (isEntryName(name) || isTempName(name))
            doomed.push_back(it->path());
    }
    if (error && error != std::errc::no_such_file_or_directory)
        failIo("cannot list cache folder", m_folder, error.value());
    for (const fs::path& path : doomed) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            failErrno("cannot remove cache entry", path);
    }
}

void DiskLevel::trim(std::uintmax_t maxSize, const std::string& keepKey) {
    std::vector<EntryFile> files = listEntryFiles(m_folder);
    std::uintmax_t total = 0;
    for (const EntryFile& file : files)
        total += file.size;
    if (total <= maxSize)
        return;

    // Oldest modification time first. Equal seconds fall back to nanoseconds and then to the name,
    // so the order is the same on every run.
    std::sort(files.begin(), files.end(), [](const EntryFile& a, const EntryFile& b) {
        if (a.modified.tv_sec != b.modified.tv_sec)
            return a.modified.tv_sec < b.modified.tv_sec;
        if (a.modified.tv_nsec != b.modified.tv_nsec)
            return a.modified.tv_nsec < b.modified.tv_nsec;
        return a.name < b.name;
    });
    const std::string keep = Sha256::hex(keepKey);
    // Example: maxSize 100 with entries of 60 (keepKey, oldest), 50 and 40 bytes, 150 in total.
    // The 60 is skipped, the 50 is removed, leaving 100, and the loop stops.
    for (const EntryFile& file : files) {
        if (total <= maxSize)
            break;
        if (file.name == keep)
            continue;
        const fs::path path = m_folder / file.name;
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            failErrno("cannot remove cache entry", path);
        // The size is subtracted even when the file was already gone (ENOENT), since it no longer
        // takes space.
        total -= file.size;
    }
}

std::uintmax_t DiskLevel::totalSize() const {
    std::uintmax_t total = 0;
    for (const EntryFile& file : listEntryFiles(m_folder))
        total += file.size;
    return total;
}

} // namespace platform::cache
