// What the channel list shows of a map: its sections, the guide's channels and title.
#include "app/Views/Channels/ChannelsViewSections.hpp"

#include <gtest/gtest.h>

namespace {

using TVKDB::ChannelType;

// Each call draws a fresh id from QUuid::createUuid, so every constant below is its own record.
// The favourite flag defaults to false, so only channels passed true count as marked.
Channel channel(const char* name, ChannelType type, bool isFavourite = false) {
    Channel channel;
    channel.id = QUuid::createUuid();
    channel.name = QString::fromUtf8(name);
    channel.channelType = type;
    channel.isFavourite = isFavourite;
    return channel;
}

// Reduces a section to its type and the names of its channels in order, so the table's expected
// values can be plain strings. The defaulted equality compares the type, then the names element by
// element.
struct Shown {
    ChannelType type;
    std::vector<QString> names;
    friend bool operator==(const Shown&, const Shown&) = default;
};

// Runs ChannelsViewSections::of and flattens each returned section into a Shown. It keeps the
// order of the sections and of the channels within each, so a test sees both which sections appear
// and in what sequence.
std::vector<Shown> shown(const GroupedChannels& grouped, ChannelsViewType viewType) {
    std::vector<Shown> result;
    for (const auto& section : ChannelsViewSections::of(grouped, viewType)) {
        Shown entry{section.type, {}};
        for (const auto& c : section.channels) {
            entry.names.push_back(c.name);
        }
        result.push_back(entry);
    }
    return result;
}

// Exactly two of the five channels are marked favourite, BBC (live) and Alien (vod). The
// favourites cases depend on this to expect one name per section.
const auto bbc = channel("BBC", ChannelType::live, true);
const auto cnn = channel("CNN", ChannelType::live);
const auto meridian = channel("Copper Meridian", ChannelType::vod);
const auto alien = channel("Alien", ChannelType::vod, true);
const auto hollowTide = channel("Hollow Tide", ChannelType::tvSerie);

// Each case gives a map of channels by type, a view type and the sections expected. Together they
// check the fixed type order, that types with empty lists are dropped, how favourites filter, and
// that duplicates pass through untouched.
TEST(ChannelsViewSections, SectionsFollowTheTableOfCases) {
    struct Case {
        const char* name;
        GroupedChannels grouped;
        ChannelsViewType viewType;
        std::vector<Shown> expected;
    };
    const std::vector<Case> cases{
        {"an empty map shows nothing", {}, ChannelsViewType::combined, {}},
        {"empty lists show nothing",
         {{ChannelType::live, {}}, {ChannelType::vod, {}}, {ChannelType::tvSerie, {}}},
         ChannelsViewType::combined,
         {}},
        {"only films",
         {{ChannelType::vod, {meridian, alien}}},
         ChannelsViewType::search,
         {{ChannelType::vod, {"Copper Meridian", "Alien"}}}},
        {"types in the order live, vod, tvSerie whatever the map",
         {{ChannelType::tvSerie, {hollowTide}},
          {ChannelType::vod, {meridian}},
          {ChannelType::live, {cnn, bbc}}},
         ChannelsViewType::combined,
         {{ChannelType::live, {"CNN", "BBC"}},
          {ChannelType::vod, {"Copper Meridian"}},
          {ChannelType::tvSerie, {"Hollow Tide"}}}},
        {"favourites keep only marked channels, in their order",
         {{ChannelType::live, {cnn, bbc}}, {ChannelType::vod, {meridian, alien}}},
         ChannelsViewType::favourites,
         {{ChannelType::live, {"BBC"}}, {ChannelType::vod, {"Alien"}}}},
        {"favourites: a type without marked channels has no section",
         {{ChannelType::live, {cnn}}, {ChannelType::vod, {alien}}, {ChannelType::tvSerie, {hollowTide}}},
         ChannelsViewType::favourites,
         {{ChannelType::vod, {"Alien"}}}},
        {"recents ignore the favourite marks",
         {{ChannelType::live, {cnn, bbc}}},
         ChannelsViewType::recents,
         {{ChannelType::live, {"CNN", "BBC"}}}},
        {"combined ignores the favourite marks",
         {{ChannelType::vod, {meridian}}},
         ChannelsViewType::combined,
         {{ChannelType::vod, {"Copper Meridian"}}}},
        {"nothing is merged or deduplicated",
         {{ChannelType::live, {cnn, cnn}}},
         ChannelsViewType::search,
         {{ChannelType::live, {"CNN", "CNN"}}}},
    };
    // SCOPED_TRACE adds the case name to any failure message. EXPECT_EQ, unlike ASSERT_EQ, lets
    // the remaining cases still run after one fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(c.grouped, c.viewType), c.expected);
    }
}

// guideChannels is given the sections already built for the view, so the guide sees what the list
// shows. In the favourites view only BBC is a marked live channel. A map with no live type yields
// an empty list.
TEST(ChannelsViewSections, TheGuideGetsExactlyTheLiveChannelsShown) {
    const GroupedChannels grouped{{ChannelType::live, {cnn, bbc}}, {ChannelType::vod, {meridian}}};
    EXPECT_EQ(
        ChannelsViewSections::guideChannels(ChannelsViewSections::of(grouped, ChannelsViewType::combined)),
        (std::vector<Channel>{cnn, bbc}));
    EXPECT_EQ(
        ChannelsViewSections::guideChannels(ChannelsViewSections::of(grouped, ChannelsViewType::favourites)),
        (std::vector<Channel>{bbc}));
    EXPECT_TRUE(ChannelsViewSections::guideChannels(
                    ChannelsViewSections::of({{ChannelType::vod, {meridian}}}, ChannelsViewType::combined))
                    .empty());
}

// A given section name wins, even an empty one, as the second case shows. Only when the optional
// holds nothing does the title fall back to the list's own name for the view type, such as "All"
// for combined.
TEST(ChannelsViewSections, TheGuideTitleIsTheSectionsNameOrTheListsName) {
    struct Case {
        ChannelsViewType viewType;
        std::optional<QString> section;
        QString title;
    };
    const Case cases[] = {
        {ChannelsViewType::combined, QString("News"), "News"},
        {ChannelsViewType::combined, QString(""), ""},
        {ChannelsViewType::favourites, QString("Kids"), "Kids"},
        {ChannelsViewType::combined, std::nullopt, "All"},
        {ChannelsViewType::favourites, std::nullopt, "Favourites"},
        {ChannelsViewType::recents, std::nullopt, "Recents"},
        {ChannelsViewType::search, std::nullopt, "Search"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(ChannelsViewSections::guideTitle(c.viewType, c.section), c.title);
    }
}

} // namespace
