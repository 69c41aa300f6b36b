/*
 * Implements the cache behind a pimpl, so every public method forwards to Impl, which owns a disk
 * level, a memory level and one lock for each. A lookup tries memory under the memory mutex, then
 * reads disk under a shared disk lock and copies a live disk entry back into memory. Writes and
 * removals take the disk lock exclusively, then the memory mutex. Each level resolves its own
 * expiry at write time, so memory and disk can hold different dates for one key, and dates are
 * only checked under ExpiryPolicy::enforced.
 */
#include "platform/cache/JsonCache.hpp"

#include "platform/cache/CacheError.hpp"
#include "platform/cache/DiskLevel.hpp"
#include "platform/cache/MemoryLevel.hpp"

#include <mutex>
#include <shared_mutex>

namespace platform::cache {

// Lock order: disk, then memory.
class JsonCache::Impl {
public:
    // An empty clock is replaced with one that reads the system clock, so m_clock is always
    // callable.
    Impl(const DiskConfig& disk, const MemoryConfig& memory, ExpiryPolicy policy, Clock clock)
        : m_disk(disk)
        , m_memory(memory.countLimit, memory.totalCostLimit)
        , m_memoryExpiry(memory.expiry)
        , m_diskExpiry(disk.expiry)
        , m_maxSize(disk.maxSize)
        , m_policy(policy)
        , m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {}

    std::optional<StoredValue> lookup(const std::string& key) {
        // `now` is read once, before any lock, so both levels are judged against the same instant.
        const Expiry::TimePoint now = m_clock();
        {
            std::lock_guard memoryLock(m_memoryMutex);
            if (auto entry = m_memory.find(key)) {
                if (!isExpired(entry->expiry, now))
                    return StoredValue{std::move(entry->value), entry->expiry};
                // The disk level has an expiry of its own and decides below.
                m_memory.erase(key);
            }
        }

        // The memory mutex was released before the disk lock is taken, which keeps the
        // disk-then-memory order. A store or removal can still run between the two steps.
        std::shared_lock diskLock(m_diskMutex);
        DiskLevel::ReadEntry read;
        try {
            read = m_disk.read(key);
        } catch (const CacheError& error) {
            // Only notFound becomes an empty answer; undecodable, keyMismatch and io errors reach
            // the caller.
            if (error.isNotFound())
                return std::nullopt;
            throw;
        }
        if (isExpired(read.entry.expiry, now)) {
            // Readers may race here; unlinking an unlinked file is no error.
            m_disk.remove(key);
            std::lock_guard memoryLock(m_memoryMutex);
            m_memory.erase(key);
            return std::nullopt;
        }
        std::lock_guard memoryLock(m_memoryMutex);
        // The memory copy keeps the disk entry's date, not the memory level's configured expiry,
        // and its cost is the file size in bytes.
        m_memory.insert(key, {read.entry.value, read.entry.expiry, read.size});
        return StoredValue{std::move(read.entry.value), read.entry.expiry};
    }

    void store(const nlohmann::json& value, const std::string& key, const std::optional<Expiry>& expiry) {
        const Expiry::TimePoint now = m_clock();
        // An explicit expiry sets both levels. Otherwise each level resolves its own configured
        // expiry against the same `now`. Example: with a disk expiry of after(1h) and a memory
        // expiry of after(5min), a write at t gives the disk date t+1h and the memory date t+5min.
        const DiskEntry entry{key, (expiry ? *expiry : m_diskExpiry).resolve(now), value};
        // Encoding happens before any lock is taken, so the exclusive lock covers only the file
        // work.
        const std::string text = entry.encode();

        std::unique_lock diskLock(m_diskMutex);
        // The file is written before memory is touched, so when the write throws, memory keeps its
        // previous entry.
        m_disk.write(text, key, now);
        {
            std::lock_guard memoryLock(m_memoryMutex);
            // The cost is the encoded text size, the same figure a later disk read records as the
            // entry's size.
            m_memory.insert(key, {value, (expiry ? *expiry : m_memoryExpiry).resolve(now), text.size()});
        }
        // A maxSize of 0 means no disk limit. The key just written is passed so that trimming
        // spares it.
        if (m_maxSize != 0)
            m_disk.trim(m_maxSize, key);
    }

    void remove(const std::string& key) {
        // Holding the disk lock exclusively keeps any lookup out of its disk step, so no reader
        // can put the key back into memory between the two erasures.
        std::unique_lock diskLock(m_diskMutex);
        {
            std::lock_guard memoryLock(m_memoryMutex);
            m_memory.erase(key);
        }
        m_disk.remove(key);
    }

    void removeAll() {
        std::unique_lock diskLock(m_diskMutex);
        {
            std::lock_guard memoryLock(m_memoryMutex);
            m_memory.clear();
        }
        m_disk.removeAll();
    }

    const DiskLevel& disk() const noexcept { return m_disk; }

private:
    bool isExpired(const std::optional<Expiry::TimePoint>& date, Expiry::TimePoint now) const {
        // Under keepExpired nothing counts as expired, so neither level ever drops an entry on a
        // read.
        return m_policy == ExpiryPolicy::enforced && Expiry::isExpired(date, now);
    }

    DiskLevel m_disk;
    MemoryLevel m_memory;
    const Expiry m_memoryExpiry;
    const Expiry m_diskExpiry;
    const std::uintmax_t m_maxSize;
    const ExpiryPolicy m_policy;
    const Clock m_clock;
    std::shared_mutex m_diskMutex;
    std::mutex m_memoryMutex;
};

JsonCache::JsonCache(const DiskConfig& disk, const MemoryConfig& memory, ExpiryPolicy policy, Clock clock)
    : m_impl(std::make_unique<Impl>(disk, memory, policy, std::move(clock))) {}

JsonCache::~JsonCache() = default;
JsonCache::JsonCache(JsonCache&&) noexcept = default;
JsonCache& JsonCache::operator=(JsonCache&&) noexcept = default;

nlohmann::json JsonCache::value(const std::string& key) {
    if (auto found = m_impl->lookup(key))
        return std::move(found->value);
    // The notFound message names only the cache, not the key.
    throw CacheError(CacheError::Kind::notFound, "\"" + name() + "\"");
}

std::optional<nlohmann::json> JsonCache::valueIfPresent(const std::string& key) {
    auto found = m_impl->lookup(key);
    if (!found)
        return std::nullopt;
    return std::move(found->value);
}

std::optional<JsonCache::StoredValue> JsonCache::storedValueIfPresent(const std::string& key) {
    return m_impl->lookup(key);
}

void JsonCache::setValue(const nlohmann::json& value, const std::string& key, std::optional<Expiry> expiry) {
    m_impl->store(value, key, expiry);
}

void JsonCache::remove(const std::string& key) {
    m_impl->remove(key);
}

void JsonCache::removeAll() {
    m_impl->removeAll();
}

const std::string& JsonCache::name() const noexcept {
    return m_impl->disk().name();
}

const std::filesystem::path& JsonCache::folder() const noexcept {
    return m_impl->disk().folder();
}

std::filesystem::path JsonCache::entryPath(const std::string& key) const {
    return m_impl->disk().entryPath(key);
}

} // namespace platform::cache
