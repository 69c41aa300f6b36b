/*
 * Turns a map of channel lists keyed by type into the sections a channel list shows, then finds
 * the guide's live channels among those sections and picks the guide's title. The shared-pointer
 * overload does the work, and the by-value overload copies the map into a new shared one and
 * delegates to it. Sections follow the order of ChannelTypeDisplay::allCases, not the map's order.
 */
#include "app/Views/Channels/ChannelsViewSections.hpp"

#include "app/Views/Channels/ChannelTypeDisplay.hpp"

#include <algorithm>
#include <iterator>

namespace ChannelsViewSections {

std::vector<ChannelsViewSection> of(const std::shared_ptr<const GroupedChannels>& grouped,
                                    ChannelsViewType viewType) {
    std::vector<ChannelsViewSection> sections;
    // A null map yields no sections rather than failing.
    if (!grouped) {
        return sections;
    }
    // Walking allCases rather than the map fixes the section order, and a type the map has no key
    // for is skipped.
    for (const auto type : ChannelTypeDisplay::allCases) {
        const auto entry = grouped->find(type);
        if (entry == grouped->end()) {
            continue;
        }
        ChannelsViewSection section{type, {}};
        // Only the favourites view builds a new vector; every other view type points into the
        // map's own vector.
        if (viewType == ChannelsViewType::favourites) {
            std::vector<Channel> marked;
            std::copy_if(entry->second.begin(), entry->second.end(), std::back_inserter(marked),
                         [](const Channel& channel) { return channel.isFavourite; });
            section.channels = SharedChannels(std::move(marked));
        } else {
            // The map's own list, kept alive with the map.
            section.channels =
                SharedChannels(std::shared_ptr<const std::vector<Channel>>(grouped, &entry->second));
        }
        // Empty lists are dropped, so a favourites view with no marked vod channels shows no vod
        // header at all.
        if (!section.channels.empty()) {
            sections.push_back(std::move(section));
        }
    }
    return sections;
}

std::vector<ChannelsViewSection> of(const GroupedChannels& grouped, ChannelsViewType viewType) {
    return of(std::make_shared<const GroupedChannels>(grouped), viewType);
}

// The first live section's list is returned, so the guide sees live channels after any favourites
// filtering, and an empty list when no live section survived.
SharedChannels guideChannels(const std::vector<ChannelsViewSection>& sections) {
    for (const auto& section : sections) {
        if (section.type == TVKDB::ChannelType::live) {
            return section.channels;
        }
    }
    return {};
}

QString guideTitle(ChannelsViewType viewType, const std::optional<QString>& sectionName) {
    // A present name wins even when it is empty, since only the optional's presence is checked.
    if (sectionName) {
        return *sectionName;
    }
    switch (viewType) {
    case ChannelsViewType::combined:
        return QStringLiteral("All");
    case ChannelsViewType::favourites:
        return QStringLiteral("Favourites");
    case ChannelsViewType::recents:
        return QStringLiteral("Recents");
    case ChannelsViewType::search:
        return QStringLiteral("Search");
    }
    // Reached only for a value outside the four enumerators, giving an empty title.
    return {};
}

} // namespace ChannelsViewSections
