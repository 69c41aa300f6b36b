/*
 * Keeps decoded entries in a hash map and their recency in a list of keys. Each map slot holds an
 * iterator into that list, so a hit or an overwrite moves the key to the front in constant time.
 * The running cost total changes on every insert and erase. Eviction drops keys from the back of
 * the list until both limits hold again.
 */
#include "platform/cache/MemoryLevel.hpp"

namespace platform::cache {

MemoryLevel::MemoryLevel(std::size_t countLimit, std::size_t totalCostLimit)
    : m_countLimit(countLimit)
    , m_totalCostLimit(totalCostLimit) {}

std::optional<MemoryLevel::Entry> MemoryLevel::find(const std::string& key) {
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return std::nullopt;
    // A splice moves the node without invalidating it, so the iterator stored in the slot stays
    // valid.
    m_uses.splice(m_uses.begin(), m_uses, found->second.use);
    return found->second.entry;
}

void MemoryLevel::insert(const std::string& key, Entry entry) {
    const auto found = m_entries.find(key);
    if (found != m_entries.end()) {
        m_totalCost -= found->second.entry.cost;
        m_totalCost += entry.cost;
        found->second.entry = std::move(entry);
        // An overwrite also counts as a use: the key moves to the front, and the total swaps the
        // old cost for the new one.
        m_uses.splice(m_uses.begin(), m_uses, found->second.use);
    } else {
        m_uses.push_front(key);
        m_totalCost += entry.cost;
        m_entries.emplace(key, Slot{std::move(entry), m_uses.begin()});
    }
    evict();
}

void MemoryLevel::erase(const std::string& key) {
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return;
    m_totalCost -= found->second.entry.cost;
    m_uses.erase(found->second.use);
    m_entries.erase(found);
}

void MemoryLevel::clear() {
    m_entries.clear();
    m_uses.clear();
    m_totalCost = 0;
}

void MemoryLevel::evict() {
    const auto overLimit = [this] {
        return (m_countLimit != 0 && m_entries.size() > m_countLimit) ||
               (m_totalCostLimit != 0 && m_totalCost > m_totalCostLimit);
    };
    while (!m_uses.empty() && overLimit()) {
        // The key is copied because erase destroys the list node that back() refers to.
        const std::string key = m_uses.back();
        erase(key);
    }
}

} // namespace platform::cache
