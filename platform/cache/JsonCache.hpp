#pragma once

#include "platform/cache/DiskConfig.hpp"
#include "platform/cache/Expiry.hpp"
#include "platform/cache/ExpiryPolicy.hpp"
#include "platform/cache/MemoryConfig.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform::cache {

// An object cache of JSON values by text key: a memory level in front of a disk level in the folder
// named after the cache. A read looks in memory, then on disk, and puts what it found on disk back
// into memory with its expiry. Every operation is synchronous and throws CacheError.
// Thread-safe: any number of threads may use one instance; a memory hit takes only the memory lock,
// disk reads share a lock that writes and removals take alone. Instances (also in other processes)
// over the same folder see each other's entries on disk; a write replaces an entry whole.
class JsonCache {
public:
    using Clock = std::function<Expiry::TimePoint()>;

    // A value with the expiry date it was stored with (absent: never).
    struct StoredValue {
        nlohmann::json value;
        std::optional<Expiry::TimePoint> expiry;
    };

    // Makes the folder when missing. Throws CacheError (invalidConfiguration, io) when it cannot.
    // `clock` (the system clock when empty) dates writes and decides expiry.
    explicit JsonCache(const DiskConfig& disk, const MemoryConfig& memory = {},
                       ExpiryPolicy policy = ExpiryPolicy::enforced, Clock clock = {});
    ~JsonCache();
    JsonCache(JsonCache&&) noexcept;
    JsonCache& operator=(JsonCache&&) noexcept;

    // Throws CacheError: notFound when the key has no entry (an expired one included, under
    // ExpiryPolicy::enforced, which also removes it), undecodable, keyMismatch, io.
    nlohmann::json value(const std::string& key);
    // Absent exactly where value() answers notFound; every other error is thrown.
    std::optional<nlohmann::json> valueIfPresent(const std::string& key);
    // As valueIfPresent(), with the entry's expiry date.
    std::optional<StoredValue> storedValueIfPresent(const std::string& key);

    // Replaces the key's entry in both levels. Without `expiry` each level gives its configured one.
    void setValue(const nlohmann::json& value, const std::string& key,
                  std::optional<Expiry> expiry = std::nullopt);

    // Removes whatever lies under the key in both levels (an undecodable entry too); no entry is no
    // error.
    void remove(const std::string& key);
    void removeAll();

    const std::string& name() const noexcept;
    const std::filesystem::path& folder() const noexcept;
    // The file that holds the key's entry on disk.
    std::filesystem::path entryPath(const std::string& key) const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform::cache
