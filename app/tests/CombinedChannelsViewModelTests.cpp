// The section channels' view-model over the real stores on the seeded database: the section's lock
// gate, the load narrowed by the filter, the search, the placeholders in their order, the failure
// logs and the order of overlapping queries.
#include "ChannelsViewFixture.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Views/Channels/CombinedChannelsViewModel.hpp"

#include <QSignalSpy>
#include <QTest>
#include <future>
#include <gtest/gtest.h>
#include <memory>

namespace storestests {
namespace {

using P = CombinedChannelsPlaceholder;
using TVKDB::ChannelType;

class CombinedChannelsViewModelTest : public ChannelsViewFixture {
protected:
    // Every dependency is set before componentComplete, as QML would assign properties first. The
    // later test that builds its own view model skips this call and shows that setters then start
    // nothing until appear.
    CombinedChannelsViewModelTest() {
        viewModel->setStore(&channelsStore);
        viewModel->setAuthStore(&authStore);
        viewModel->setReporter(&screenReporter);
        viewModel->setChannelType(&filter);
        viewModel->componentComplete();
    }

    // Converts a database id into the app's Section form through RecordConversion::uuid. Only id,
    // name and the lock flag are set; the other fields keep their defaults, which matters because
    // any differing field counts as a new section.
    Section section(const TVKDB::Uuid& id, const char* name, bool isLocked = false) const {
        Section value;
        value.id = RecordConversion::uuid(id);
        value.name = name;
        value.isLocked = isLocked;
        return value;
    }
    // Picks the section and waits for its gate and load.
    void show(const Section& value) {
        viewModel->setSection(value);
        settle();
    }
    // Lets every started task end.
    void settle() {
        // Waits up to ten seconds for runningTasks to reach zero, failing the test otherwise.
        // Tests call it after each change because the setters start their queries as tasks rather
        // than finishing them in the call.
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel->runningTasks() == 0; }, 10000));
    }
    // An absent key and a key with an empty list both give an empty vector here, so tests that
    // care about which types are present check keys() as well.
    std::vector<QString> shownNames(ChannelType type) const {
        const auto& grouped = viewModel->groupedChannels()->value();
        const auto entry = grouped.find(type);
        return entry == grouped.end() ? std::vector<QString>{} : names(entry->second);
    }
    // Every reader of the database waits until released, so that reads started meanwhile are still
    // out when the test starts the next one.
    struct HeldReaders {
        // The promise sits behind a shared_ptr so the struct can be moved and reassigned while the
        // release still reaches the same promise.
        std::shared_ptr<std::promise<void>> release = std::make_shared<std::promise<void>>();
        std::vector<QCoro::Task<>> reads;
    };
    // A promise yields one future, so it is shared once and each of the four read lambdas waits on
    // its own copy of that shared future.
    HeldReaders holdReaders() {
        HeldReaders held;
        const auto released = held.release->get_future().share();
        for (int reader = 0; reader < 4; ++reader) {
            held.reads.push_back(database->read([released](platform::sql::Database&) { released.wait(); }));
        }
        return held;
    }
    // The value is set first so the blocked reads can return, then each read task is driven to its
    // end with run; running the reads before the release would wait forever.
    void release(HeldReaders& held) {
        held.release->set_value();
        for (auto& read : held.reads) {
            run(std::move(read));
        }
    }
    // Drops a table through the app's database writer, so that the view model's next query fails;
    // the two failure tests rely on this.
    void dropTable(const char* table) {
        appDatabase->write(
            [&](platform::sql::Database& c) { c.execute(std::string("DROP TABLE ") + table); });
    }

    // Declared before viewModel, so it is built first and destroyed last; setChannelType is given
    // its address in the constructor.
    ChannelTypeFilter filter;
    std::unique_ptr<CombinedChannelsViewModel> viewModel = std::make_unique<CombinedChannelsViewModel>();
};

// locked outranks loading, and loading outranks the two empty cases. searchWithoutResults needs
// both an empty map and any non-empty text, even a single space. A map whose keys hold only empty
// lists is noChannels whatever the text. Only a type with at least one channel gives none.
TEST_F(CombinedChannelsViewModelTest, PlaceholdersComeInTheirOrder) {
    const std::vector<Channel> one{Channel{}};
    struct Case {
        bool isLocked, isLoading;
        GroupedChannels grouped;
        QString searchText;
        P expected;
    };
    const Case cases[] = {
        {true, true, {}, "x", P::locked},
        {true, false, {{ChannelType::live, one}}, "", P::locked},
        {false, true, {}, "x", P::loading},
        {false, false, {}, "abc", P::searchWithoutResults},
        {false, false, {}, " ", P::searchWithoutResults},
        {false, false, {}, "", P::noChannels},
        {false, false, {{ChannelType::vod, {}}}, "abc", P::noChannels},
        {false,
         false,
         {{ChannelType::live, {}}, {ChannelType::vod, {}}, {ChannelType::tvSerie, {}}},
         "",
         P::noChannels},
        {false, false, {{ChannelType::live, {}}, {ChannelType::vod, one}}, "", P::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CombinedChannelsPlaceholders::name(c.expected).toStdString());
        EXPECT_EQ(CombinedChannelsPlaceholders::of(c.isLocked, c.isLoading, c.grouped, c.searchText),
                  c.expected);
    }
    EXPECT_EQ(CombinedChannelsPlaceholders::title(P::locked), "Section locked");
    EXPECT_EQ(CombinedChannelsPlaceholders::description(P::locked),
              "You are not able to see this section, is locked.");
    EXPECT_EQ(CombinedChannelsPlaceholders::symbol(P::locked), "lock");
    EXPECT_EQ(CombinedChannelsPlaceholders::title(P::noChannels), "No channels");
    EXPECT_EQ(CombinedChannelsPlaceholders::description(P::noChannels),
              "There are no available channel in this section.");
    EXPECT_EQ(CombinedChannelsPlaceholders::symbol(P::noChannels), "list.bullet");
}

// Adds a mixed section to the seeded database. With no filter set, the load fills a key for each
// of the three types, even tvSerie with its empty list. The section is unlocked, so no prompt is
// asked and the title takes the section's name.
TEST_F(CombinedChannelsViewModelTest, AnOpenSectionLoadsEveryTypeKeyedAndShowsNoPlaceholder) {
    const auto mixed = addSection(beta, "Mixed", 5);
    addChannel(mixed, "Live One", ChannelType::live, 1, "one");
    addChannel(mixed, "Film One", ChannelType::vod, 2, "avi");
    // Before the first load the map is empty and the text is empty, which gives noChannels rather
    // than loading.
    EXPECT_EQ(viewModel->placeholder(), P::noChannels) << "before the first load";
    show(section(mixed, "Mixed"));
    EXPECT_EQ(prompts(), 0);
    EXPECT_EQ(keys(viewModel->groupedChannels()->value()),
              (std::vector<ChannelType>{ChannelType::live, ChannelType::vod, ChannelType::tvSerie}));
    EXPECT_EQ(shownNames(ChannelType::live), std::vector<QString>{"Live One"});
    EXPECT_EQ(shownNames(ChannelType::vod), std::vector<QString>{"Film One"});
    EXPECT_TRUE(shownNames(ChannelType::tvSerie).empty());
    EXPECT_EQ(viewModel->placeholder(), P::none);
    EXPECT_EQ(viewModel->title(), "Mixed");
}

// After the filter is set to tvSerie, the load keys only that type. Kids has no series, so its
// single key holds an empty list and the placeholder stays noChannels.
TEST_F(CombinedChannelsViewModelTest, ASectionWithoutChannelsOfTheFilteredTypeShowsNoChannels) {
    show(section(empty, "Empty"));
    EXPECT_EQ(viewModel->placeholder(), P::noChannels);
    EXPECT_EQ(viewModel->placeholderTitle(), "No channels");

    filter.setValue(ChannelType::tvSerie);
    show(section(kids, "Kids"));
    EXPECT_EQ(keys(viewModel->groupedChannels()->value()), std::vector<ChannelType>{ChannelType::tvSerie});
    EXPECT_EQ(viewModel->placeholder(), P::noChannels);
    EXPECT_EQ(viewModel->placeholderSymbol(), "list.bullet");
}

// A refusal leaves isLocked true and shows the locked placeholder with nothing loaded. Later
// queries from the filter or the search still fill groupedChannels, yet only the placeholder is
// shown and no second prompt is asked.
TEST_F(CombinedChannelsViewModelTest, ARefusedLockedSectionStaysHiddenWhateverLoadsMeanwhile) {
    answer(false);
    show(section(series, "Series", true));
    EXPECT_EQ(prompts(), 1);
    EXPECT_TRUE(viewModel->isLocked());
    EXPECT_EQ(viewModel->placeholder(), P::locked);
    EXPECT_TRUE(viewModel->groupedChannels()->value().empty()) << "nothing was loaded";

    // A filter change and a search still query, out of sight.
    filter.setValue(ChannelType::tvSerie);
    settle();
    EXPECT_EQ(shownNames(ChannelType::tvSerie), (std::vector<QString>{"Hollow Tide", "Lost"}));
    viewModel->setSearchText("Hol");
    settle();
    EXPECT_EQ(shownNames(ChannelType::tvSerie), std::vector<QString>{"Hollow Tide"});
    EXPECT_EQ(viewModel->placeholder(), P::locked);
    EXPECT_EQ(viewModel->placeholderDescription(), "You are not able to see this section, is locked.");
    EXPECT_EQ(prompts(), 1);
}

// After a granted prompt, a locked section shown 3 seconds later loads without a prompt. After 10
// more seconds the next locked section prompts again. That refusal locks the view but keeps Kids'
// list underneath, unshown.
TEST_F(CombinedChannelsViewModelTest, AGrantedLockedSectionLoadsAndTheGraceSparesTheNextPrompt) {
    answer(true);
    show(section(series, "Series", true));
    EXPECT_FALSE(viewModel->isLocked());
    EXPECT_EQ(shownNames(ChannelType::tvSerie), (std::vector<QString>{"Hollow Tide", "Lost"}));

    lock(TVKDB::EntityUrn::fromUuid(kids, TVKDB::EntityUrnType::section));
    pass(std::chrono::seconds(3));
    show(section(kids, "Kids", true));
    EXPECT_EQ(prompts(), 1);
    EXPECT_EQ(shownNames(ChannelType::live), std::vector<QString>{"Cartoon"});

    pass(std::chrono::seconds(10));
    answer(false);
    show(section(series, "Series", true));
    EXPECT_EQ(prompts(), 2);
    EXPECT_TRUE(viewModel->isLocked());
    EXPECT_EQ(shownNames(ChannelType::live), std::vector<QString>{"Cartoon"}) << "held, out of sight";
    EXPECT_EQ(viewModel->placeholder(), P::locked);
}

// Switching to an unlocked section after a refusal loads at once, without a prompt, and clears the
// lock state and the placeholder.
TEST_F(CombinedChannelsViewModelTest, AnOpenSectionAfterARefusedOneLoadsAtOnce) {
    answer(false);
    show(section(series, "Series", true));
    ASSERT_EQ(viewModel->placeholder(), P::locked);
    show(section(kids, "Kids"));
    EXPECT_EQ(prompts(), 1);
    EXPECT_FALSE(viewModel->isLocked());
    EXPECT_EQ(viewModel->placeholder(), P::none);
    EXPECT_EQ(shownNames(ChannelType::live), std::vector<QString>{"Cartoon"});
}

// "zzz" matches nothing and an empty map gives searchWithoutResults. The spaces are not trimmed:
// two spaces match no name, while one space matches every name containing a space. Clearing the
// text reloads the section, still narrowed by the vod filter.
TEST_F(CombinedChannelsViewModelTest, SearchingAndClearingTheText) {
    show(section(news, "News"));
    viewModel->setSearchText("zzz");
    settle();
    EXPECT_TRUE(viewModel->groupedChannels()->value().empty());
    EXPECT_EQ(viewModel->placeholder(), P::searchWithoutResults);

    // Spaces are searched as typed.
    viewModel->setSearchText("  ");
    settle();
    EXPECT_EQ(viewModel->placeholder(), P::searchWithoutResults);
    viewModel->setSearchText(" ");
    settle();
    EXPECT_EQ(shownNames(ChannelType::live), (std::vector<QString>{"ABC News", "Tabloid TV"}));

    // Cleared: the whole section again, narrowed by the filter.
    filter.setValue(ChannelType::vod);
    settle();
    viewModel->setSearchText("Crime");
    settle();
    EXPECT_TRUE(viewModel->groupedChannels()->value().empty()) << "the filter narrows the search";
    viewModel->setSearchText("");
    settle();
    EXPECT_EQ(keys(viewModel->groupedChannels()->value()), std::vector<ChannelType>{ChannelType::vod});
    EXPECT_EQ(shownNames(ChannelType::vod), std::vector<QString>{"Breaking Film"});
}

// A filter change runs a full load that ignores the search text, so both live channels return. The
// text "Tab" is kept for the next search.
TEST_F(CombinedChannelsViewModelTest, AFilterChangeLoadsTheWholeSectionAndKeepsTheText) {
    show(section(news, "News"));
    viewModel->setSearchText("Tab");
    settle();
    EXPECT_EQ(shownNames(ChannelType::live), std::vector<QString>{"Tabloid TV"});
    filter.setValue(ChannelType::live);
    settle();
    EXPECT_EQ(shownNames(ChannelType::live), (std::vector<QString>{"ABC News", "Tabloid TV"}));
    EXPECT_EQ(viewModel->searchText(), "Tab");
}

// The held readers keep both queries pending. The search, started last, sets the list even though
// the load is run after it: the load's result for the whole section never replaces "ABC News". The
// second part shows a load for News is dropped once the section changes to Kids.
TEST_F(CombinedChannelsViewModelTest, TheLatestQueryStartedWins) {
    show(section(news, "News"));
    viewModel->setSearchText("ABC");
    settle();
    // A load and then a search, both still out when the second starts, whichever answers first.
    auto held = holdReaders();
    auto loading = viewModel->load();
    // isLoading turns true as soon as the load starts, and the placeholder shows loading while it
    // runs.
    EXPECT_TRUE(viewModel->isLoading());
    EXPECT_EQ(viewModel->placeholder(), P::loading);
    auto searching = viewModel->search();
    release(held);
    run(std::move(searching));
    run(std::move(loading));
    EXPECT_FALSE(viewModel->isLoading());
    EXPECT_EQ(shownNames(ChannelType::live), std::vector<QString>{"ABC News"});
    EXPECT_EQ(keys(viewModel->groupedChannels()->value()), std::vector<ChannelType>{ChannelType::live});

    // A query of the section shown before a change no longer lands.
    held = holdReaders();
    auto old = viewModel->load();
    viewModel->setSection(section(kids, "Kids"));
    release(held);
    run(std::move(old));
    settle();
    EXPECT_EQ(shownNames(ChannelType::live), std::vector<QString>{"Cartoon"});
}

// Without componentComplete the setters only record their values, and no task or loading signal
// starts. appear starts the first load, which ignores the text "x". An equal section starts
// nothing, while one differing field reloads, and isLoading changes twice, on then off.
TEST_F(CombinedChannelsViewModelTest, TheInitialValuesStartNothingAndAnEqualSectionIsNoChange) {
    viewModel = std::make_unique<CombinedChannelsViewModel>();
    viewModel->setStore(&channelsStore);
    viewModel->setAuthStore(&authStore);
    viewModel->setChannelType(&filter);
    QSignalSpy loading(viewModel.get(), &CombinedChannelsViewModel::isLoadingChanged);
    viewModel->setSection(section(news, "News"));
    filter.setValue(ChannelType::vod);
    viewModel->setSearchText("x");
    EXPECT_EQ(viewModel->runningTasks(), 0);
    EXPECT_EQ(loading.count(), 0);
    EXPECT_TRUE(viewModel->groupedChannels()->value().empty());

    viewModel->appear();
    settle();
    EXPECT_EQ(shownNames(ChannelType::vod), std::vector<QString>{"Breaking Film"})
        << "the load ignores the text";
    const auto count = loading.count();
    viewModel->setSection(section(news, "News"));
    EXPECT_EQ(viewModel->runningTasks(), 0);
    EXPECT_EQ(loading.count(), count);
    auto renamed = section(news, "News");
    renamed.numberOfChannels = 4;
    viewModel->setSection(renamed);
    settle();
    EXPECT_EQ(loading.count(), count + 2) << "any differing field is a change";
}

// With the channels table dropped, load fails. The previous list is kept and isLoading ends false.
// There is exactly one error record with that source file and function, whose text is the prefix
// followed by the error message, and one report is captured.
TEST_F(CombinedChannelsViewModelTest, AFailedLoadKeepsTheListEndsTheSpinnerAndIsLogged) {
    show(section(kids, "Kids"));
    const auto before = viewModel->groupedChannels()->value();
    dropTable("DbChannel");
    run(viewModel->load());
    EXPECT_EQ(viewModel->groupedChannels()->value(), before);
    EXPECT_FALSE(viewModel->isLoading());
    const auto records = logged();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, platform::logging::LogLevel::error);
    EXPECT_EQ(records[0].source.file, "Views/Channels/CombinedChannelsView");
    EXPECT_EQ(records[0].source.function, "load()");
    EXPECT_EQ(records[0].text.rfind("loading channels: ", 0), 0u) << records[0].text;
    EXPECT_GT(records[0].text.size(), std::string("loading channels: ").size());
    EXPECT_EQ(crashReporter.captured().size(), 1u);
}

// A failed search leaves the list as it was and logs one record from the function named body. Its
// text starts with the search text and the section's uppercase id in quotes, followed by the
// error.
TEST_F(CombinedChannelsViewModelTest, AFailedSearchKeepsTheListAndIsLogged) {
    show(section(kids, "Kids"));
    const auto before = viewModel->groupedChannels()->value();
    dropTable("DbChannel");
    viewModel->setSearchText("abc");
    settle();
    EXPECT_EQ(viewModel->groupedChannels()->value(), before);
    const auto records = logged();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].source.function, "body");
    const auto head = "searching abc channels in section \"" + kids.uppercaseString() + "\": ";
    EXPECT_EQ(records[0].text.rfind(head, 0), 0u) << records[0].text;
    EXPECT_GT(records[0].text.size(), head.size());
}

// Tasks are started, then the view model is destroyed before any is run. Running them to their end
// afterwards must log nothing, showing that a closed screen's queries write no result and report
// no failure.
TEST_F(CombinedChannelsViewModelTest, AScreenClosedDuringItsQueriesIsNeverWritten) {
    viewModel->setSection(section(news, "News"));
    auto gate = viewModel->authenticateAndLoad();
    auto loading = viewModel->load();
    viewModel->setSearchText("ABC");
    auto searching = viewModel->search();
    viewModel.reset();
    run(std::move(gate));
    run(std::move(loading));
    run(std::move(searching));
    QTest::qWait(100); // the change handler's search ends on its own
    EXPECT_TRUE(logged().empty());
}

} // namespace
} // namespace storestests
