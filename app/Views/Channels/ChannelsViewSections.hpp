#pragma once

#include "app/Models/Channel.hpp"
#include "app/Stores/ChannelsStoreGrouping.hpp"
#include "app/Views/Channels/ChannelsViewType.hpp"
#include "database/ChannelType.hpp"

#include <QString>
#include <optional>
#include <vector>

// One section of the channel list: a type and the channels shown under its header.
struct ChannelsViewSection {
    TVKDB::ChannelType type;
    std::vector<Channel> channels;

    friend bool operator==(const ChannelsViewSection&, const ChannelsViewSection&) = default;
};

// What the channel list shows of a map. Pure functions.
namespace ChannelsViewSections {

// In type order (live, vod, tvSerie), one section per type whose list is non-empty; the favourites
// list keeps only marked channels. Lists keep their order: nothing is sorted or merged.
std::vector<ChannelsViewSection> of(const GroupedChannels& grouped, ChannelsViewType viewType);

// The live channels as shown, for the daily guide; empty when no live section is shown.
std::vector<Channel> guideChannels(const std::vector<ChannelsViewSection>& sections);

// The guide's title: the section's name whatever it holds; without a section, by view type.
QString guideTitle(ChannelsViewType viewType, const std::optional<QString>& sectionName);

} // namespace ChannelsViewSections
