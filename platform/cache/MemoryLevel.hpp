#pragma once

#include "platform/cache/Expiry.hpp"

#include <cstddef>
#include <list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform::cache {

// The memory level: decoded values by key, least recently used first to go when a count or cost
// limit (0: none) is passed. Not synchronised: the owner holds a lock around every call.
class MemoryLevel {
public:
    struct Entry {
        nlohmann::json value;
        std::optional<Expiry::TimePoint> expiry;
        std::size_t cost = 0;
    };

    MemoryLevel(std::size_t countLimit, std::size_t totalCostLimit);

    // A copy of the key's entry, which becomes the most recently used.
    std::optional<Entry> find(const std::string& key);
    // Replaces any entry of the key, then evicts past the limits (the new entry last of all).
    void insert(const std::string& key, Entry entry);
    void erase(const std::string& key);
    void clear();

    bool contains(const std::string& key) const { return m_entries.contains(key); }
    std::size_t count() const noexcept { return m_entries.size(); }
    std::size_t totalCost() const noexcept { return m_totalCost; }

private:
    struct Slot {
        Entry entry;
        std::list<std::string>::iterator use;
    };

    void evict();

    std::size_t m_countLimit;
    std::size_t m_totalCostLimit;
    std::size_t m_totalCost = 0;
    std::list<std::string> m_uses; // most recently used at the front
    std::unordered_map<std::string, Slot> m_entries;
};

} // namespace platform::cache
