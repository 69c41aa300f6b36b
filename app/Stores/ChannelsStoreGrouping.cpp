/*
 * Builds per-type channel lists from a flat channel list, names the types a request covers, and
 * edits one entry inside such lists. byOccurrence and patchFirst take their input by value and
 * return a new map.
 */
#include "app/Stores/ChannelsStoreGrouping.hpp"

#include <algorithm>
#include <utility>

namespace ChannelsStoreGrouping {

std::vector<TVKDB::ChannelType> requestedTypes(std::optional<TVKDB::ChannelType> type) {
    if (type) {
        return {*type};
    }
    return {TVKDB::ChannelType::live, TVKDB::ChannelType::vod, TVKDB::ChannelType::tvSerie};
}

GroupedChannels byOccurrence(std::vector<Channel> channels) {
    GroupedChannels grouped;
    for (auto& channel : channels) {
        const auto type = channel.channelType;
        grouped[type].push_back(std::move(channel));
    }
    return grouped;
}

GroupedChannels patchFirst(GroupedChannels grouped, const Channel& channel, const EntryChange& change) {
    const auto list = grouped.find(channel.channelType);
    if (list == grouped.end()) {
        return grouped;
    }
    auto& entries = list->second;
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [&](const Channel& e) { return e.id == channel.id; });
    if (entry == entries.end()) {
        return grouped;
    }
    // Only the first match is changed: if two entries share the id, the second stays as it was.
    if (auto changed = change(*entry)) {
        *entry = std::move(*changed);
    } else {
        entries.erase(entry);
    }
    return grouped;
}

} // namespace ChannelsStoreGrouping
