// The patch rule on grouped channels, as a table of maps.
#include "app/Stores/ChannelsStoreGrouping.hpp"

#include <gtest/gtest.h>

namespace {

using TVKDB::ChannelType;

// Each call gives a fresh random id, so two channels with the same name still differ. The raw name
// is set equal to the name.
Channel channel(const char* name, ChannelType type) {
    Channel c;
    c.id = QUuid::createUuid();
    c.name = name;
    c.nameRaw = name;
    c.channelType = type;
    return c;
}

// A change that answers the entry marked as a favourite. patchFirst puts it in place of the entry
// it finds.
std::optional<Channel> favourite(const Channel& entry) {
    auto changed = entry;
    changed.isFavourite = true;
    return changed;
}

// A change that answers nothing. patchFirst then removes the entry it finds from its list.
std::optional<Channel> removed(const Channel&) {
    return std::nullopt;
}

// Without a type, the answer is all three types in the order live, vod, tvSerie.
TEST(ChannelsStoreGrouping, RequestedTypesAreTheGivenOneOrAllInOrder) {
    EXPECT_EQ(ChannelsStoreGrouping::requestedTypes(ChannelType::vod),
              std::vector<ChannelType>{ChannelType::vod});
    EXPECT_EQ(ChannelsStoreGrouping::requestedTypes(std::nullopt),
              (std::vector<ChannelType>{ChannelType::live, ChannelType::vod, ChannelType::tvSerie}));
}

// Only types that occur become keys. Each list keeps the input order, so a and c stay in that
// order under vod. An empty input gives an empty map.
TEST(ChannelsStoreGrouping, ByOccurrenceKeysOnlyTheTypesFoundInGivenOrder) {
    const auto a = channel("a", ChannelType::vod);
    const auto b = channel("b", ChannelType::live);
    const auto c = channel("c", ChannelType::vod);
    const auto grouped = ChannelsStoreGrouping::byOccurrence({a, b, c});
    EXPECT_EQ(grouped.size(), 2u);
    EXPECT_EQ(grouped.at(ChannelType::vod), (std::vector<Channel>{a, c}));
    EXPECT_EQ(grouped.at(ChannelType::live), (std::vector<Channel>{b}));
    EXPECT_TRUE(ChannelsStoreGrouping::byOccurrence({}).empty());
}

// patchFirst looks only in the list keyed by the acted channel's own type and changes only the
// first entry with its id.
TEST(ChannelsStoreGrouping, PatchesOnlyTheFirstEntryOfTheChannelUnderItsOwnType) {
    const auto live = channel("live", ChannelType::live);
    const auto film = channel("film", ChannelType::vod);
    const auto other = channel("other", ChannelType::vod);
    // The same id listed under another type is not looked at.
    auto liveUnderVod = live;
    liveUnderVod.channelType = ChannelType::vod;
    auto filmFavourite = film;
    filmFavourite.isFavourite = true;

    struct Case {
        const char* name;
        GroupedChannels given;
        Channel acted;
        ChannelsStoreGrouping::EntryChange change;
        GroupedChannels expected;
    };
    // When the key or the channel is missing, the map comes back unchanged. A list emptied by a
    // removal stays in the map as a key with an empty list.
    const Case cases[] = {
        {"empty map", {}, film, favourite, {}},
        {"missing key", {{ChannelType::live, {live}}}, film, favourite, {{ChannelType::live, {live}}}},
        {"list without the channel",
         {{ChannelType::vod, {other}}},
         film,
         favourite,
         {{ChannelType::vod, {other}}}},
        {"entry changed in place",
         {{ChannelType::vod, {other, film}}, {ChannelType::live, {live}}},
         film,
         favourite,
         {{ChannelType::vod, {other, filmFavourite}}, {ChannelType::live, {live}}}},
        {"duplicate: only the first changes",
         {{ChannelType::vod, {film, other, film}}},
         film,
         favourite,
         {{ChannelType::vod, {filmFavourite, other, film}}}},
        {"duplicate: only the first is removed",
         {{ChannelType::vod, {film, other, film}}},
         film,
         removed,
         {{ChannelType::vod, {other, film}}}},
        {"an emptied list stays as a key",
         {{ChannelType::vod, {film}}, {ChannelType::live, {live}}},
         film,
         removed,
         {{ChannelType::vod, {}}, {ChannelType::live, {live}}}},
        {"looked up under the channel's own type",
         {{ChannelType::vod, {liveUnderVod}}},
         live,
         removed,
         {{ChannelType::vod, {liveUnderVod}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChannelsStoreGrouping::patchFirst(c.given, c.acted, c.change), c.expected);
    }
}

} // namespace
