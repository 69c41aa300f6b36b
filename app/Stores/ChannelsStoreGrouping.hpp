#pragma once

#include "app/Models/Channel.hpp"
#include "database/ChannelType.hpp"

#include <functional>
#include <map>
#include <optional>
#include <vector>

// Channel lists as the channel screens hold them: one list per channel type. The keys carry no
// meaning in their order; each list keeps the order in which its channels were read.
using GroupedChannels = std::map<TVKDB::ChannelType, std::vector<Channel>>;

// Building and patching grouped channels. Pure functions, any thread.
namespace ChannelsStoreGrouping {

// The types a request covers: the given one, or every type in the order live, vod, tvSerie.
std::vector<TVKDB::ChannelType> requestedTypes(std::optional<TVKDB::ChannelType> type);

// Each channel, in the given order, appended under its own type; a type without channels has no key.
GroupedChannels byOccurrence(std::vector<Channel> channels);

// The change a patch makes to the first matching entry: the new entry, or none to remove it.
using EntryChange = std::function<std::optional<Channel>(const Channel& entry)>;

// Applies `change` to the first entry with the channel's id in the list under the channel's own type.
// No such key or no such entry: the map comes back as given. A list the change empties keeps its key.
GroupedChannels patchFirst(GroupedChannels grouped, const Channel& channel, const EntryChange& change);

} // namespace ChannelsStoreGrouping
