#pragma once

#include "platform/cache/JsonCache.hpp"

#include <exception>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

namespace platform::cache {

namespace detail {
// The "object" member of a stored value; throws CacheError (undecodable) when there is none.
const nlohmann::json& objectMember(const nlohmann::json& stored, const std::string& cacheName);
[[noreturn]] void throwUndecodable(const std::string& cacheName, const std::exception& error);
} // namespace detail

// A typed view of a JsonCache. Values go through their to_json/from_json (found by ADL) and are
// stored as a JSON object whose only member "object" holds the value's JSON. A value that no longer
// decodes as T throws CacheError (undecodable), told apart from notFound; the entry stays until the
// caller removes it. Thread-safe as JsonCache is.
template <typename T>
class ObjectCache {
public:
    explicit ObjectCache(const DiskConfig& disk, const MemoryConfig& memory = {},
                         ExpiryPolicy policy = ExpiryPolicy::enforced, JsonCache::Clock clock = {})
        : m_storage(disk, memory, policy, std::move(clock)) {}

    // Throws CacheError: notFound, undecodable, keyMismatch, io.
    T object(const std::string& key) { return decode(m_storage.value(key)); }

    // Absent when the key has no entry; every other error is thrown.
    std::optional<T> objectIfPresent(const std::string& key) {
        const std::optional<nlohmann::json> stored = m_storage.valueIfPresent(key);
        if (!stored)
            return std::nullopt;
        return decode(*stored);
    }

    // A value with the expiry date it was stored with (absent: never).
    struct Stored {
        T object;
        std::optional<Expiry::TimePoint> expiry;
    };

    // As objectIfPresent(), with the entry's expiry date.
    std::optional<Stored> storedObjectIfPresent(const std::string& key) {
        std::optional<JsonCache::StoredValue> stored = m_storage.storedValueIfPresent(key);
        if (!stored)
            return std::nullopt;
        return Stored{decode(stored->value), stored->expiry};
    }

    void setObject(const T& object, const std::string& key, std::optional<Expiry> expiry = std::nullopt) {
        nlohmann::json stored = nlohmann::json::object();
        stored["object"] = object;
        m_storage.setValue(stored, key, expiry);
    }

    void removeObject(const std::string& key) { m_storage.remove(key); }
    void removeAll() { m_storage.removeAll(); }

    JsonCache& storage() noexcept { return m_storage; }

private:
    T decode(const nlohmann::json& stored) const {
        const nlohmann::json& member = detail::objectMember(stored, m_storage.name());
        try {
            return member.get<T>();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            // nlohmann's errors, and whatever a value's from_json throws for content it rejects.
            detail::throwUndecodable(m_storage.name(), error);
        }
    }

    JsonCache m_storage;
};

} // namespace platform::cache
