#pragma once

#include "app/Models/Channel.hpp"
#include "app/Stores/ChannelsStoreGrouping.hpp"
#include "app/Views/Channels/ChannelsViewType.hpp"
#include "app/Views/Channels/SharedChannels.hpp"
#include "database/ChannelType.hpp"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

// One section of the channel list: a type and the channels shown under its header.
struct ChannelsViewSection {
    TVKDB::ChannelType type;
    SharedChannels channels;

    friend bool operator==(const ChannelsViewSection&, const ChannelsViewSection&) = default;
};

// What the channel list shows of a map. Pure functions.
namespace ChannelsViewSections {

// In type order (live, vod, tvSerie), one section per type whose list is non-empty; the favourites
// list keeps only marked channels. Lists keep their order: nothing is sorted or merged. A section
// shares its list with the map, except a favourites list, which holds the marked channels only.
std::vector<ChannelsViewSection> of(const std::shared_ptr<const GroupedChannels>& grouped,
                                    ChannelsViewType viewType);
// The same of a map not shared yet (a copy of it is).
std::vector<ChannelsViewSection> of(const GroupedChannels& grouped, ChannelsViewType viewType);

// The live channels as shown, for the daily guide; empty when no live section is shown.
SharedChannels guideChannels(const std::vector<ChannelsViewSection>& sections);

// The guide's title: the section's name whatever it holds; without a section, by view type.
QString guideTitle(ChannelsViewType viewType, const std::optional<QString>& sectionName);

} // namespace ChannelsViewSections
