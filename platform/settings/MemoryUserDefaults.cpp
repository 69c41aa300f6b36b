/*
 * Keeps user defaults in a hash in memory. Each setString and remove call counts as one write,
 * even when it changes nothing.
 */
#include "platform/settings/MemoryUserDefaults.hpp"

namespace platform::settings {

std::optional<QString> MemoryUserDefaults::string(const QString& key) const {
    const auto found = m_values.constFind(key);
    if (found == m_values.cend()) {
        return std::nullopt;
    }
    return *found;
}

void MemoryUserDefaults::setString(const QString& key, const QString& value) {
    m_values.insert(key, value);
    // The count feeds writeCount(). It counts calls, not stored changes.
    ++m_writes;
}

void MemoryUserDefaults::remove(const QString& key) {
    m_values.remove(key);
    ++m_writes;
}

} // namespace platform::settings
