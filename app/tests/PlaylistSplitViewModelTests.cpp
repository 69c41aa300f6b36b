// The split browser's selections, its narrow drill-down column and the lock of the channel column.
#include "app/ProgrammeUpdater.hpp"
#include "app/Stores/AuthenticationStore.hpp"
#include "app/Stores/PlaylistStore.hpp"
#include "app/Views/Playlists/PlaylistsViewModel.hpp"
#include "app/Views/Sections/PlaylistSplitViewModel.hpp"
#include "support/TestApplication.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A playlist with a fresh id, optionally locked.
Playlist playlist(const char* name, bool isLocked = false) {
    Playlist value;
    value.id = QUuid::createUuid();
    value.name = name;
    value.isLocked = isLocked;
    return value;
}

// A section of owner with a fresh id and three channels; no test here examines the count.
Section section(const Playlist& owner, const char* name) {
    Section value;
    value.id = QUuid::createUuid();
    value.name = name;
    value.playlistId = owner.id;
    value.numberOfChannels = 3;
    return value;
}

// The fixture links split to sidebar, so choosing a playlist in the sidebar is what selects it in
// split.
class PlaylistSplitViewModelTest : public ::testing::Test {
protected:
    PlaylistSplitViewModelTest() {
        // The shared test application is set up before any model is used.
        testsupport::application();
        split.setSidebar(&sidebar);
    }

    // sidebar is declared before split, so it is destroyed after split, which holds its address.
    PlaylistsViewModel sidebar;
    PlaylistSplitViewModel split;
    const Playlist first = playlist("First");
    // The second playlist is locked, yet the lock test below shows its section open until a
    // refusal is noted.
    const Playlist second = playlist("Second", true);
};

// A fresh model has no playlist or section, the filter at -1 for every channel type, the playlists
// column for a narrow window and the detail unlocked.
TEST_F(PlaylistSplitViewModelTest, StartsWithNothingChosenAndEveryType) {
    PlaylistSplitViewModel fresh;
    EXPECT_FALSE(fresh.hasSelectedPlaylist());
    EXPECT_FALSE(fresh.hasSelectedSection());
    EXPECT_FALSE(fresh.selectedPlaylistValue().isValid());
    EXPECT_FALSE(fresh.selectedSectionValue().isValid());
    EXPECT_EQ(fresh.filterByChannelType(), -1);
    EXPECT_EQ(fresh.compactColumn(), PlaylistSplitViewModel::PlaylistsColumn);
    EXPECT_FALSE(fresh.detailLocked());
}

// The playlist, section and filter are held separately. Changing or clearing one leaves the others
// as they were, even a section whose playlist is no longer chosen.
TEST_F(PlaylistSplitViewModelTest, TheSelectionsAreIndependentCopies) {
    ASSERT_TRUE(sidebar.select(first));
    EXPECT_EQ(split.selectedPlaylist(), first);
    // A playlist chosen, no section yet: the channel column keeps its placeholder.
    EXPECT_FALSE(split.hasSelectedSection());

    const auto news = section(first, "News");
    split.setSelectedSection(QVariant::fromValue(news));
    split.setFilterByChannelType(1);
    // Another playlist leaves the section and the filter as they were.
    ASSERT_TRUE(sidebar.select(second));
    EXPECT_EQ(split.selectedPlaylist(), second);
    EXPECT_EQ(split.selectedSection(), news);
    EXPECT_EQ(split.filterByChannelType(), 1);
    // The playlist cleared: the section stays too.
    ASSERT_TRUE(sidebar.select(std::nullopt));
    EXPECT_FALSE(split.hasSelectedPlaylist());
    EXPECT_EQ(split.selectedSection(), news);
    // A section cleared brings back only its own placeholder.
    split.setSelectedSection(QVariant());
    EXPECT_FALSE(split.hasSelectedSection());
    EXPECT_EQ(split.filterByChannelType(), 1);
}

TEST_F(PlaylistSplitViewModelTest, TheFilterTakesTheTypesOrAll) {
    struct Case {
        int written;
        int read;
    };
    // The values 0 to 2 are kept and -1 means every type; any other number, such as 3 or -5, is
    // stored as -1.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, -1}, {3, -1}, {-5, -1}};
    QSignalSpy changes(&split, &PlaylistSplitViewModel::filterByChannelTypeChanged);
    int expectedChanges = 0;
    int last = -1;
    for (const auto& c : cases) {
        split.setFilterByChannelType(c.written);
        EXPECT_EQ(split.filterByChannelType(), c.read) << c.written;
        // The channel column's filter object is the same value.
        EXPECT_EQ(split.channelTypeFilter()->rawValue(), c.read) << c.written;
        // A change is signalled only when the stored value moves. From -1, the writes 0, 1, 2 and
        // -1 each signal; then 3 and -5 both read as -1 and signal nothing, four signals in all.
        expectedChanges += c.read != last ? 1 : 0;
        last = c.read;
    }
    EXPECT_EQ(changes.size(), expectedChanges);
    // Written from the channel column's side, the sections list's value follows.
    split.channelTypeFilter()->setRawValue(2);
    EXPECT_EQ(split.filterByChannelType(), 2);
    EXPECT_EQ(changes.size(), expectedChanges + 1);
}

// In a narrow window the shown column follows the deepest choice: a playlist shows sections and a
// section shows channels, giving two column changes. back() clears the deepest choice and returns
// false only when nothing is chosen.
TEST_F(PlaylistSplitViewModelTest, ANarrowWindowShowsTheDeepestColumnAndBackClearsItsSelection) {
    QSignalSpy columns(&split, &PlaylistSplitViewModel::compactColumnChanged);
    EXPECT_FALSE(split.back());
    ASSERT_TRUE(sidebar.select(first));
    EXPECT_EQ(split.compactColumn(), PlaylistSplitViewModel::SectionsColumn);
    split.setSelectedSection(QVariant::fromValue(section(first, "News")));
    EXPECT_EQ(split.compactColumn(), PlaylistSplitViewModel::ChannelsColumn);
    EXPECT_EQ(columns.size(), 2);

    EXPECT_TRUE(split.back());
    EXPECT_FALSE(split.hasSelectedSection());
    EXPECT_EQ(split.selectedPlaylist(), first);
    EXPECT_EQ(split.compactColumn(), PlaylistSplitViewModel::SectionsColumn);
    // Back to the playlists: the sidebar's choice is cleared, so picking the same playlist again
    // goes down again.
    EXPECT_TRUE(split.back());
    EXPECT_FALSE(sidebar.selectedPlaylist());
    EXPECT_FALSE(split.hasSelectedPlaylist());
    EXPECT_EQ(split.compactColumn(), PlaylistSplitViewModel::PlaylistsColumn);
    EXPECT_FALSE(split.back());
    ASSERT_TRUE(sidebar.select(first));
    EXPECT_EQ(split.compactColumn(), PlaylistSplitViewModel::SectionsColumn);
}

// detailLocked is true only while a section is chosen whose playlist's gate was last reported
// refused. A refusal is remembered per playlist id across section changes, and a grant for another
// playlist leaves it standing. With no section chosen, nothing is locked.
TEST_F(PlaylistSplitViewModelTest, ASectionOfARefusedPlaylistIsShownLocked) {
    const auto ofSecond = section(second, "Kids");
    const auto ofFirst = section(first, "News");
    struct Step {
        const char* name;
        std::function<void()> action;
        bool detailLocked;
    };
    const std::vector<Step> steps{
        {"a section of the locked playlist, opened",
         [&] { split.setSelectedSection(QVariant::fromValue(ofSecond)); }, false},
        {"its gate refused on a later appearance", [&] { split.notePlaylistGate(second.id, true); }, true},
        {"another playlist's gate granted", [&] { split.notePlaylistGate(first.id, false); }, true},
        {"a section of an open playlist", [&] { split.setSelectedSection(QVariant::fromValue(ofFirst)); },
         false},
        {"the refused playlist's section again",
         [&] { split.setSelectedSection(QVariant::fromValue(ofSecond)); }, true},
        {"its gate granted", [&] { split.notePlaylistGate(second.id, false); }, false},
        {"no section", [&] { split.setSelectedSection(QVariant()); }, false},
        {"refused with no section chosen", [&] { split.notePlaylistGate(second.id, true); }, false},
    };
    // The steps share one fixture and run in order, so each expectation depends on every step
    // before it.
    for (const auto& step : steps) {
        step.action();
        EXPECT_EQ(split.detailLocked(), step.detailLocked) << step.name;
    }
}

} // namespace
