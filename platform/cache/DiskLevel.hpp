#pragma once

#include "platform/cache/DiskConfig.hpp"
#include "platform/cache/DiskEntry.hpp"
#include "platform/cache/Expiry.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform::cache {

// The entry files of one cache folder. Each entry is one file named by the SHA-256 of its key;
// writes go to a temporary file in the same folder that is then renamed over the entry, so a reader
// or a crash sees the old entry or the new one, never half of one. The folder is 0700, the files 0600.
// Not synchronised: the owner serialises writes against each other and against reads.
class DiskLevel {
public:
    struct ReadEntry {
        DiskEntry entry;
        std::size_t size = 0; // bytes of the file
    };

    // Creates the folder `directory / name` and any missing parents (owner-only). Throws CacheError
    // (invalidConfiguration, io) when the name is no plain folder name or the folder cannot be made.
    explicit DiskLevel(const DiskConfig& config);

    const std::string& name() const noexcept { return m_name; }
    const std::filesystem::path& folder() const noexcept { return m_folder; }
    std::filesystem::path entryPath(const std::string& key) const;

    // Throws CacheError: notFound when the key has no file, keyMismatch when the file holds another
    // key, undecodable, io.
    ReadEntry read(const std::string& key) const;

    // Replaces the key's entry; the file's modification time becomes `now`, which orders trimming.
    // Answers the bytes written. Throws CacheError (io).
    std::size_t write(const std::string& text, const std::string& key, Expiry::TimePoint now);

    // Removing a key without entry is no error.
    void remove(const std::string& key);
    void removeAll();

    // Removes the oldest entries until the entry files take at most `maxSize` bytes. The entry of
    // `keepKey` (just written) stays even when it alone is larger.
    void trim(std::uintmax_t maxSize, const std::string& keepKey);

    // Bytes of all entry files (temporary files excluded).
    std::uintmax_t totalSize() const;

private:
    std::string m_name;
    std::filesystem::path m_folder;
};

} // namespace platform::cache
