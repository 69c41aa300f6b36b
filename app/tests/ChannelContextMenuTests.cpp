// The channel context menu: its items in order, titled for the channel as listed.
#include "app/Views/Channels/ChannelContextMenu.hpp"
#include "app/Views/Channels/ChannelTypeDisplay.hpp"
#include "app/Views/Channels/ChannelsViewType.hpp"

#include <gtest/gtest.h>

namespace {

using Item = ChannelContextMenu::Item;
using A = ChannelListAction;

// Each case sets only the two flags the menu reads. Play always comes first, and the favourite
// item is titled by isFavourite. The recents removal appears only in the recents view, and the
// lock item, titled by isLocked, is last.
TEST(ChannelContextMenu, ItemsFollowTheChannelAndTheViewType) {
    struct Case {
        const char* name;
        bool isFavourite;
        bool isLocked;
        ChannelsViewType viewType;
        std::vector<Item> expected;
    };
    const Item play{A::play, "Play", "play.fill"};
    const Item add{A::favourite, "Add to favourites", "star.fill"};
    const Item remove{A::favourite, "Remove from favourites", "star.slash"};
    const Item recent{A::deleteRecent, "Remove from recents", "trash.fill"};
    const Item lock{A::lockUnlock, "Lock", "lock"};
    const Item unlock{A::lockUnlock, "Unlock", "lock.open"};
    const std::vector<Case> cases{
        {"plain channel in a section", false, false, ChannelsViewType::combined, {play, add, lock}},
        {"favourite and locked", true, true, ChannelsViewType::favourites, {play, remove, unlock}},
        {"recents offer removal", false, true, ChannelsViewType::recents, {play, add, recent, unlock}},
        {"search never offers removal", true, false, ChannelsViewType::search, {play, remove, lock}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Channel channel;
        channel.isFavourite = c.isFavourite;
        channel.isLocked = c.isLocked;
        EXPECT_EQ(ChannelContextMenu::items(channel, c.viewType), c.expected);
    }
}

TEST(ChannelContextMenu, NamesRoundTripAndUnknownNamesGiveNone) {
    // name and fromName are inverses for every action the menu offers.
    for (const auto action : {A::play, A::favourite, A::deleteRecent, A::lockUnlock}) {
        EXPECT_EQ(ChannelContextMenu::fromName(ChannelContextMenu::name(action)), action);
    }
    // fromName does not accept item titles: "Play" gives nothing, so names and titles differ.
    EXPECT_FALSE(ChannelContextMenu::fromName("Play"));
    EXPECT_FALSE(ChannelContextMenu::fromName(""));
    EXPECT_EQ(ChannelsViewTypes::fromName("recents"), ChannelsViewType::recents);
    // View type names are matched case-sensitively.
    EXPECT_FALSE(ChannelsViewTypes::fromName("Recents"));
}

TEST(ChannelTypeDisplay, TheFilterOffersAllThenTheTypesInOrder) {
    using TVKDB::ChannelType;
    // The first option carries no channel type and stands for showing every type.
    const std::vector<ChannelTypeDisplay::FilterOption> expected{
        {"All", "line.3.horizontal.decrease.circle", std::nullopt},
        {"Live", "tv", ChannelType::live},
        {"Movies", "film", ChannelType::vod},
        {"Tv Series", "film.stack", ChannelType::tvSerie},
    };
    EXPECT_EQ(ChannelTypeDisplay::filterOptions(), expected);
    EXPECT_EQ(ChannelTypeDisplay::filterLabel(), "Filter");
    // Both -1 and 3 give no type, while 1 gives vod.
    EXPECT_EQ(ChannelTypeDisplay::fromRawValue(-1), std::nullopt);
    EXPECT_EQ(ChannelTypeDisplay::fromRawValue(3), std::nullopt);
    EXPECT_EQ(ChannelTypeDisplay::fromRawValue(1), ChannelType::vod);
}

} // namespace
