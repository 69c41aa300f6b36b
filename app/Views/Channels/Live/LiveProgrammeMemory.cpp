/*
 * Stores programme lines by channel id, skipping pairs with no programme, and forgets channels
 * that are not in a given set.
 */
#include "app/Views/Channels/Live/LiveProgrammeMemory.hpp"

void LiveProgrammeMemory::remember(const QUuid& channel, const Lines& lines) {
    if (!lines.current && !lines.next) {
        return;
    }
    // Replaces any earlier pair for the same channel.
    m_lines.insert(channel, lines);
}

void LiveProgrammeMemory::retain(const QSet<QUuid>& channels) {
    m_lines.removeIf([&](const auto& entry) { return !channels.contains(entry.key()); });
}
