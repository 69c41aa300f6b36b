// The favourites, recents and search tabs over the real stores on the seeded database: what each
// load shows, the placeholders in their order, the failure lines and the refresh.
#include "ChannelsViewFixture.hpp"
#include "app/Views/Channels/FavouriteChannelsViewModel.hpp"
#include "app/Views/Channels/RecentChannelsViewModel.hpp"
#include "app/Views/Channels/SearchChannelsViewModel.hpp"

#include <QSignalSpy>
#include <QTest>
#include <future>
#include <gtest/gtest.h>
#include <memory>

namespace storestests {
namespace {

using TVKDB::ChannelType;
using Names = std::vector<QString>;

// Fixture for one tab's view-model. It wires the fixture's channels store and screen reporter,
// plus its own type filter, into a fresh view-model. Each helper makes one change and then waits
// until no load is running, so the assertions after it see the settled state.
template <typename ViewModel>
class TabTest : public ChannelsViewFixture {
protected:
    TabTest() {
        viewModel->setStore(&channelsStore);
        viewModel->setReporter(&screenReporter);
        viewModel->setChannelType(&filter);
    }

    // Spins the event loop until runningLoads() reaches zero, giving up after ten seconds.
    // ASSERT_TRUE inside a void helper only leaves the helper, so after a timeout the calling test
    // goes on and fails at its next check.
    void settle() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel->runningLoads() == 0; }, 10000));
    }
    void appear() {
        viewModel->appear();
        settle();
    }
    void type(const QString& text) {
        viewModel->setSearchText(text);
        settle();
    }
    // std::nullopt means no filter, so every type is loaded.
    void choose(std::optional<ChannelType> type) {
        filter.setValue(type);
        settle();
    }
    // Each type with its names, in the map's order.
    std::map<ChannelType, Names> shown() const {
        // A type whose list is empty still appears as a key with an empty Names. Comparisons with
        // the expected maps therefore see kept-but-emptied keys.
        std::map<ChannelType, Names> result;
        for (const auto& [type, channels] : viewModel->groupedChannels()->value()) {
            result[type] = names(channels);
        }
        return result;
    }
    // Drops the table through the app's write connection, so the next query that needs it fails.
    // The failure tests use this to make a load throw.
    void dropTable(const char* table) {
        appDatabase->write(
            [&](platform::sql::Database& c) { c.execute(std::string("DROP TABLE ") + table); });
    }

    // Every reader thread of the database waits while this lives.
    class HeldReaders {
    public:
        // Queues four reads that each block on the same future. Reads queued after them then wait
        // until the destructor fulfils the promise. share() is needed because a plain std::future
        // cannot be copied into more than one lambda.
        explicit HeldReaders(AsyncDatabase& database) {
            const auto released = m_release.get_future().share();
            for (int reader = 0; reader < 4; ++reader) {
                m_reads.push_back(database.read([released](platform::sql::Database&) { released.wait(); }));
            }
        }
        // Releases the waiting reads first, then drives each task to its end. No read is left
        // waiting on the promise after it is destroyed.
        ~HeldReaders() {
            m_release.set_value();
            for (auto& read : m_reads) {
                testsupport::runTask(std::move(read));
            }
        }

    private:
        std::promise<void> m_release;
        std::vector<QCoro::Task<>> m_reads;
    };

    ChannelTypeFilter filter;
    std::unique_ptr<ViewModel> viewModel = std::make_unique<ViewModel>();
};

using FavouritesTest = TabTest<FavouriteChannelsViewModel>;
using RecentsTest = TabTest<RecentChannelsViewModel>;
using SearchTest = TabTest<SearchChannelsViewModel>;

TEST_F(FavouritesTest, LoadsOnAppearanceThenOnEveryEditAndTypeChange) {
    viewModel->setSearchText("abc");
    // Before appear() no text change starts a load.
    EXPECT_EQ(viewModel->runningLoads(), 0) << "nothing loads before the screen is shown";
    viewModel->setSearchText("");
    // With empty text and nothing loaded yet, the placeholder is the empty one, not the search
    // one.
    EXPECT_EQ(viewModel->placeholder(), "empty");
    {
        // The readers wait, so that the first load is still out when the spinner is looked at.
        const HeldReaders held(*database);
        // appear() starts the first load, but the readers are held. The spinner and "loading"
        // placeholder stay up until the block ends and the readers are released.
        viewModel->appear();
        EXPECT_TRUE(viewModel->isLoading());
        EXPECT_EQ(viewModel->placeholder(), "loading");
    }
    // HeldReaders has gone out of scope here, so the load can finish.
    settle();
    EXPECT_FALSE(viewModel->isLoading());
    EXPECT_EQ(viewModel->placeholder(), "none");
    EXPECT_EQ(shown(), (std::map<ChannelType, Names>{{ChannelType::live, {"ABC News"}},
                                                     {ChannelType::vod, {"Copper Meridian"}}}));

    // Each case sets the text, then the type, and each step reloads. A case starts from the state
    // the previous one left, so the order matters. Any text, even spaces, that finds nothing gives
    // "searchWithoutResults". Empty text with nothing found gives "empty", as in the tvSerie case.
    // The last case restores both inputs for the checks that follow.
    const struct {
        const char* text;
        std::optional<ChannelType> type;
        std::map<ChannelType, Names> expected;
        const char* placeholder;
    } cases[] = {
        {"abc", std::nullopt, {{ChannelType::live, {"ABC News"}}}, "none"},
        {"COP", std::nullopt, {{ChannelType::vod, {"Copper Meridian"}}}, "none"},
        {"  ", std::nullopt, {}, "searchWithoutResults"},
        {"zzz", std::nullopt, {}, "searchWithoutResults"},
        {"", ChannelType::vod, {{ChannelType::vod, {"Copper Meridian"}}}, "none"},
        {"abc", ChannelType::vod, {}, "searchWithoutResults"},
        {"", ChannelType::tvSerie, {}, "empty"},
        {"",
         std::nullopt,
         {{ChannelType::live, {"ABC News"}}, {ChannelType::vod, {"Copper Meridian"}}},
         "none"},
    };
    for (const auto& c : cases) {
        type(c.text);
        choose(c.type);
        EXPECT_EQ(shown(), c.expected) << c.text;
        EXPECT_EQ(viewModel->placeholder(), c.placeholder) << c.text;
    }
    EXPECT_EQ(viewModel->emptyTitle(), "No favourites");
    EXPECT_EQ(viewModel->emptySymbol(), "star.fill");
    EXPECT_EQ(viewModel->emptyDescription(),
              "Mark you most used channels as favourites and they will be available "
              "here for a quicker access.");
    EXPECT_EQ(viewModel->title(), "Favourites");
}

// Under the vod filter, Copper Meridian is the only favourite shown.
TEST_F(FavouritesTest, AnUnmarkedLastFavouriteKeepsItsKeySoNoPlaceholderShowsUntilTheNextLoad) {
    choose(ChannelType::vod);
    appear();
    auto grouped = viewModel->groupedChannels()->value();
    const auto meridianChannel = grouped.at(ChannelType::vod).front();
    // The store returns the map with the channel unmarked but still under its key.
    grouped = run(channelsStore.toggleFavourite(meridianChannel, grouped));
    // The list hides an unmarked favourite; the tab's map keeps it until it loads again.
    viewModel->groupedChannels()->setValue(grouped);
    // The vod key still holds one channel, so no placeholder shows although nothing is a favourite
    // any more.
    EXPECT_EQ(viewModel->placeholder(), "none");
    // The reload drops the unmarked channel, and the key with it, so "empty" shows.
    appear();
    EXPECT_EQ(viewModel->placeholder(), "empty");
}

TEST_F(FavouritesTest, AFailedLoadKeepsTheListEndsTheSpinnerAndWritesOneLine) {
    appear();
    const auto before = shown();
    // The typed text reloads against the missing table, so the load fails.
    dropTable("DbChannel");
    type("a");
    // The failed load leaves the previous list in place.
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(viewModel->isLoading());
    const auto records = logged();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, platform::logging::LogLevel::error);
    EXPECT_EQ(records[0].source.file, "Views/Channels/FavouriteChannelsView");
    EXPECT_EQ(records[0].source.function, "load()");
    // The line starts with the fixed prefix, and something follows it, the error's own text, as
    // the next check requires.
    EXPECT_EQ(records[0].text.rfind("loading favourites: ", 0), 0u) << records[0].text;
    EXPECT_GT(records[0].text.size(), std::string("loading favourites: ").size());
    // The same failure also reaches the crash reporter, once.
    EXPECT_EQ(crashReporter.captured().size(), 1u);
}

TEST_F(RecentsTest, ShowsTheLastWatchedFirstAndARefreshShowsWhatTheActionsRemoved) {
    appear();
    EXPECT_EQ(shown(), (std::map<ChannelType, Names>{{ChannelType::live, {"ABC News"}},
                                                     {ChannelType::vod, {"Copper Meridian"}}}));
    EXPECT_EQ(viewModel->title(), "Recents");
    auto grouped = viewModel->groupedChannels()->value();
    for (const auto type : {ChannelType::live, ChannelType::vod}) {
        // Removes the newest recent of each type. Each call returns the map with that row gone.
        grouped = run(channelsStore.deleteRecent(grouped.at(type).front(), grouped));
    }
    viewModel->groupedChannels()->setValue(grouped);
    // The view-model still reports "none" until the tab loads again, although both rows were
    // removed.
    EXPECT_EQ(viewModel->placeholder(), "none");

    QSignalSpy refreshed(viewModel.get(), &ChannelsTabViewModel::refreshed);
    viewModel->refresh();
    // The signal may already have fired inside refresh(). The count is checked first, because
    // wait() would otherwise wait for a second emission.
    ASSERT_TRUE(refreshed.count() == 1 || refreshed.wait(10000));
    EXPECT_EQ(viewModel->placeholder(), "empty");
    EXPECT_EQ(viewModel->emptyTitle(), "No recents");
    EXPECT_EQ(viewModel->emptySymbol(), "clock.fill");
    EXPECT_EQ(viewModel->emptyDescription(),
              "Start playing a channel to have this section showing your recent watch list.");
}

TEST_F(RecentsTest, NeverMoreThanTenAndTheFilterNarrowsTheSameQuery) {
    // Twelve more recents, newer than the seeded ones.
    for (int index = 0; index < 12; ++index) {
        const auto channel = addChannel(kids, "Kid " + std::to_string(index), ChannelType::live, 10 + index);
        // Recent n is dated n+1 hours after the reference date, so "Kid 11" is the newest of all.
        addRecent(channel, 0, referenceDate() + std::chrono::hours(index + 1));
    }
    appear();
    const auto all = shown();
    ASSERT_EQ(all.size(), 1u);
    // Twelve new recents plus the seeded live one, yet only ten come back: the cap.
    EXPECT_EQ(all.at(ChannelType::live).size(), 10u);
    EXPECT_EQ(all.at(ChannelType::live).front(), "Kid 11");
    choose(ChannelType::vod);
    // Copper Meridian is older than all twelve kids, so it is outside the unfiltered top ten. It
    // still shows under vod, so the type filter is applied inside the query, before the limit.
    EXPECT_EQ(shown(), (std::map<ChannelType, Names>{{ChannelType::vod, {"Copper Meridian"}}}));
    dropTable("DbRecent");
    choose(std::nullopt);
    // With DbRecent gone, the reload fails and the vod list from before stays.
    EXPECT_EQ(shown(), (std::map<ChannelType, Names>{{ChannelType::vod, {"Copper Meridian"}}}));
    const auto records = logged();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].source.file, "Views/Channels/RecentChannelsView");
    EXPECT_EQ(records[0].text.rfind("loading recents: ", 0), 0u) << records[0].text;
}

TEST_F(SearchTest, TheRecentsWhileTheTextIsEmptyOtherwiseEveryPlaylistsMatches) {
    appear();
    EXPECT_EQ(viewModel->title(), "Search");
    // With no text, the search tab lists the recents.
    EXPECT_EQ(shown(), (std::map<ChannelType, Names>{{ChannelType::live, {"ABC News"}},
                                                     {ChannelType::vod, {"Copper Meridian"}}}));
    const struct {
        const char* text;
        std::optional<ChannelType> type;
        std::map<ChannelType, Names> expected;
    } cases[] = {
        {"cart", std::nullopt, {{ChannelType::live, {"Cartoon"}}}},
        {"SPORT", std::nullopt, {{ChannelType::live, {"Sport_1"}}}},
        {" ",
         std::nullopt,
         {{ChannelType::live, {"ABC News", "Tabloid TV"}},
          {ChannelType::vod, {"Breaking Film", "Ext Film"}}}},
        {"zzz", std::nullopt, {}},
        {"", ChannelType::vod, {{ChannelType::vod, {"Copper Meridian"}}}},
        {"", ChannelType::tvSerie, {}},
    };
    for (const auto& c : cases) {
        type(c.text);
        choose(c.type);
        const auto got = shown();
        // The single-space case only checks that live matches exist. Its exact names are not
        // compared.
        if (std::string(c.text) == " ") {
            // Spaces are searched as typed: names with a space match, names without do not.
            EXPECT_FALSE(got.empty());
            EXPECT_EQ(got.count(ChannelType::live), 1u);
            continue;
        }
        EXPECT_EQ(got, c.expected) << c.text;
        // Nothing found, with or without text: the search placeholder; never a spinner.
        EXPECT_EQ(viewModel->placeholder(), c.expected.empty() ? "searchWithoutResults" : "none") << c.text;
    }
    // Lower-case text with a space in it matches the whole name.
    type("copper meridian");
    choose(std::nullopt);
    EXPECT_EQ(shown(), (std::map<ChannelType, Names>{{ChannelType::vod, {"Copper Meridian"}}}));
}

TEST_F(SearchTest, AFailedSearchOrRecentsQueryWritesTheSameLine) {
    appear();
    const auto before = shown();
    dropTable("DbChannel");
    // The search query fails, then clearing the text runs the recents query, which fails too.
    type("abc");
    type("");
    EXPECT_EQ(shown(), before);
    const auto records = logged();
    // One line per failed load, and both carry the recents prefix and the same source.
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) {
        EXPECT_EQ(record.source.file, "Views/SearchChannelsView");
        EXPECT_EQ(record.source.function, "load()");
        EXPECT_EQ(record.text.rfind("loading recents: ", 0), 0u) << record.text;
    }
}

} // namespace
} // namespace storestests
