// Loads overtaken by newer ones on the screens that load as the user types: the old load stops
// wherever it is (waiting for the reader, in its query, after its query), shows and reports nothing,
// leaves the placeholder alone, and the reader connection serves the newer load. One reader thread,
// held at chosen points through SQLite's trace, makes each moment exact.
#include "ChannelsViewFixture.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Stores/SectionsStore.hpp"
#include "app/Views/Channels/CombinedChannelsViewModel.hpp"
#include "app/Views/Channels/FavouriteChannelsViewModel.hpp"
#include "app/Views/Channels/RecentChannelsViewModel.hpp"
#include "app/Views/Channels/SearchChannelsViewModel.hpp"
#include "app/Views/Sections/SectionsViewModel.hpp"
#include "platform/sql/ReadCancelled.hpp"
#include "support/ReaderHold.hpp"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <memory>

namespace storestests {
namespace {

using Point = testsupport::ReaderHold::Point;
using Names = std::vector<QString>;

// Every name filter of these screens is a LIKE condition; the recents without a filter have none.
constexpr const char* nameQuery = "LIKE";
// The section's listing of one type.
constexpr const char* sectionQuery = "s.Id=:sectionId";

std::vector<QString> namesOf(const GroupedChannels& grouped) {
    std::vector<QString> result;
    for (const auto& [type, channels] : grouped) {
        for (const auto& name : names(channels)) {
            result.push_back(name);
        }
    }
    return result;
}

// The search tab, recording how each of its reads ended: with rows, or stopped. A stopped read that
// still answers looks the same on screen, since the screen drops a stale answer.
class WatchedSearch : public SearchChannelsViewModel {
public:
    std::vector<std::string> ends;

protected:
    QCoro::Task<GroupedChannels> read(ChannelsStore& store, QString text,
                                      std::optional<TVKDB::ChannelType> type,
                                      platform::sql::Cancellation cancellation) override {
        try {
            auto reading =
                SearchChannelsViewModel::read(store, std::move(text), type, std::move(cancellation));
            auto grouped = co_await std::move(reading);
            ends.emplace_back("rows");
            co_return grouped;
        } catch (const platform::sql::ReadCancelled&) {
            ends.emplace_back("stopped");
            throw;
        }
    }
};

// A screen typed into: what it shows, whether its loads have ended, and its placeholder's name.
struct TypingScreen {
    std::function<void(const QString&)> type;
    std::function<bool()> settled;
    std::function<Names()> shown;
    std::function<QString()> placeholder;
    // Emits each time the shown list is replaced.
    QObject* list = nullptr;
    const char* replaced = nullptr;
};

class SupersededLoadTest : public ChannelsViewFixture {
protected:
    template <typename ViewModel>
    TypingScreen tab(ViewModel& viewModel) {
        viewModel.setStore(&store);
        viewModel.setReporter(&screenReporter);
        viewModel.setChannelType(&filter);
        viewModel.appear();
        auto* shown = &viewModel;
        EXPECT_TRUE(QTest::qWaitFor([shown] { return shown->runningLoads() == 0; }, 10000));
        return {[shown](const QString& text) { shown->setSearchText(text); },
                [shown] { return shown->runningLoads() == 0; },
                [shown] { return namesOf(shown->groupedChannels()->value()); },
                [shown] { return shown->placeholder(); },
                shown->groupedChannels(),
                SIGNAL(changed())};
    }
    TypingScreen sectionChannels(CombinedChannelsViewModel& viewModel) {
        viewModel.setStore(&store);
        viewModel.setAuthStore(&authStore);
        viewModel.setReporter(&screenReporter);
        viewModel.setChannelType(&filter);
        viewModel.componentComplete();
        Section section;
        section.id = RecordConversion::uuid(news);
        section.name = QStringLiteral("News");
        viewModel.setSection(section);
        auto* shown = &viewModel;
        EXPECT_TRUE(QTest::qWaitFor([shown] { return shown->runningTasks() == 0; }, 10000));
        return {[shown](const QString& text) { shown->setSearchText(text); },
                [shown] { return shown->runningTasks() == 0; },
                [shown] { return namesOf(shown->groupedChannels()->value()); },
                [shown] { return shown->placeholderName(); },
                shown->groupedChannels(),
                SIGNAL(changed())};
    }
    TypingScreen sectionList(SectionsViewModel& viewModel) {
        viewModel.setStore(&sections);
        viewModel.setAuthStore(&authStore);
        viewModel.setReporter(&screenReporter);
        Playlist playlist;
        playlist.id = RecordConversion::uuid(alpha);
        playlist.name = QStringLiteral("Alpha");
        viewModel.setPlaylist(playlist);
        viewModel.appear();
        auto* shown = &viewModel;
        EXPECT_TRUE(QTest::qWaitFor([shown] { return shown->sections()->rowCount() > 0; }, 10000));
        return {[shown](const QString& text) { shown->setSearchText(text); },
                [shown] { return !shown->isLoading(); },
                [shown] {
                    Names result;
                    for (const auto& section : shown->sections()->sections()) {
                        result.push_back(section.name);
                    }
                    return result;
                },
                [shown] { return QString::number(int(shown->overlay())); },
                shown->sections(),
                SIGNAL(modelReset())};
    }

    // A maker of the view-model's screen, which the caller's `owner` keeps.
    template <typename ViewModel, typename Open>
    static std::function<TypingScreen(std::unique_ptr<QObject>&)> opened(Open open) {
        return [open](std::unique_ptr<QObject>& owner) {
            auto viewModel = std::make_unique<ViewModel>();
            auto screen = open(*viewModel);
            owner = std::move(viewModel);
            return screen;
        };
    }

    // Nothing in the log and nothing for the crash reporter.
    void expectNothingReported() {
        EXPECT_TRUE(logged().empty());
        EXPECT_TRUE(crashReporter.captured().empty());
    }

    // One reader thread: the load after a stopped one runs on the same connection.
    AsyncDatabase oneReader{*appDatabase, 1};
    ChannelsStore store{oneReader, nullptr};
    SectionsStore sections{oneReader};
    testsupport::ReaderHold hold{oneReader};
    ChannelTypeFilter filter;
};

TEST_F(SupersededLoadTest, ASupersededSearchStopsWhereverItIsAndTheNextReadSucceeds) {
    enum class Moment { waitingForTheReader, whileItsQueryRuns, afterItsQueryBeforeItsRows };
    const struct {
        const char* name;
        Moment moment;
        int queriesStarted;
    } cases[] = {
        {"waiting for the reader (its query never starts)", Moment::waitingForTheReader, 1},
        {"while its query runs (interrupted)", Moment::whileItsQueryRuns, 2},
        {"after its query, before its rows are converted", Moment::afterItsQueryBeforeItsRows, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedSearch viewModel;
        const auto screen = tab(viewModel);
        viewModel.ends.clear();
        QSignalSpy replaced(screen.list, screen.replaced);
        const auto startedBefore = hold.started(nameQuery);

        std::latch readerFree(1);
        std::optional<QCoro::Task<>> occupying;
        if (c.moment == Moment::waitingForTheReader) {
            occupying = oneReader.read([&readerFree](platform::sql::Database&) { readerFree.wait(); });
        } else {
            hold.stopAt(nameQuery,
                        c.moment == Moment::whileItsQueryRuns ? Point::queryStarts : Point::queryAnswered);
        }
        screen.type("ab");
        if (c.moment != Moment::waitingForTheReader) {
            ASSERT_TRUE(hold.waitStopped());
        }
        screen.type("cart");
        readerFree.count_down();
        hold.release();
        ASSERT_TRUE(QTest::qWaitFor(screen.settled, 10000));
        if (occupying) {
            run(std::move(*occupying));
        }

        EXPECT_EQ(screen.shown(), Names{"Cartoon"});
        EXPECT_EQ(replaced.count(), 1) << "only the newest load shows";
        EXPECT_EQ(viewModel.ends, (std::vector<std::string>{"stopped", "rows"}))
            << "the superseded read answered";
        EXPECT_EQ(hold.started(nameQuery) - startedBefore, c.queriesStarted);
        if (c.moment == Moment::whileItsQueryRuns) {
            // The same scan for both texts, and the first matches more: only an interruption makes
            // it the shorter run.
            const auto steps = hold.stepsOfEnded(nameQuery);
            ASSERT_GE(steps.size(), 2u);
            EXPECT_LT(steps[steps.size() - 2], steps.back()) << "the superseded query ran to its end";
        }
        expectNothingReported();
    }
}

TEST_F(SupersededLoadTest, AnInterruptedQueryIsNoFailureOnAnyScreenThatSearchesAsTheUserTypes) {
    const struct {
        const char* name;
        std::function<TypingScreen(std::unique_ptr<QObject>&)> make;
        const char* first;
        const char* second;
        Names shown;
    } cases[] = {
        {"search tab",
         opened<SearchChannelsViewModel>([&](auto& viewModel) { return tab(viewModel); }),
         "ab",
         "cart",
         {"Cartoon"}},
        {"favourites filter",
         opened<FavouriteChannelsViewModel>([&](auto& viewModel) { return tab(viewModel); }),
         "a",
         "cop",
         {"Copper Meridian"}},
        {"recents filter",
         opened<RecentChannelsViewModel>([&](auto& viewModel) { return tab(viewModel); }),
         "a",
         "abc",
         {"ABC News"}},
        {"section channels' search",
         opened<CombinedChannelsViewModel>([&](auto& viewModel) { return sectionChannels(viewModel); }),
         "a",
         "tab",
         {"Tabloid TV"}},
        {"section search",
         opened<SectionsViewModel>([&](auto& viewModel) { return sectionList(viewModel); }),
         "e",
         "mov",
         {"Movies"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QObject> owner;
        const auto screen = c.make(owner);
        QSignalSpy replaced(screen.list, screen.replaced);
        const auto startedBefore = hold.started(nameQuery);

        // The first text's query stops as it starts; the second's waits for the first to end.
        hold.stopAt(nameQuery, Point::queryStarts);
        hold.stopAt(nameQuery, Point::queryStarts);
        screen.type(c.first);
        ASSERT_TRUE(hold.waitStopped());
        screen.type(c.second);
        const auto placeholder = screen.placeholder();
        hold.release();
        // The first query has ended, interrupted; the second stands at its start.
        ASSERT_TRUE(hold.waitStopped());
        EXPECT_EQ(screen.placeholder(), placeholder) << "the interrupted load changed the placeholder";
        EXPECT_EQ(replaced.count(), 0);
        hold.release();
        ASSERT_TRUE(QTest::qWaitFor(screen.settled, 10000));

        EXPECT_EQ(screen.shown(), c.shown);
        EXPECT_EQ(replaced.count(), 1);
        EXPECT_EQ(hold.started(nameQuery) - startedBefore, 2);
        expectNothingReported();
    }
}

// The section's load held at its first query, then stopped by a search that fails: the busy state
// that the load leaves stands until the search has answered with its failure.
TEST_F(SupersededLoadTest, ASectionLoadStoppedByASearchStaysBusyUntilTheSearchFails) {
    CombinedChannelsViewModel viewModel;
    sectionChannels(viewModel);
    // Each end of the busy state, and whether the search had failed by then.
    std::vector<bool> endedAfterTheFailure;
    QObject::connect(&viewModel, &CombinedChannelsViewModel::isLoadingChanged, &viewModel, [&] {
        if (!viewModel.isLoading()) {
            endedAfterTheFailure.push_back(!crashReporter.captured().empty());
        }
    });
    hold.stopAt(sectionQuery, Point::queryStarts);
    viewModel.appear();
    ASSERT_TRUE(hold.waitStopped());
    ASSERT_TRUE(viewModel.isLoading());
    appDatabase->write([](platform::sql::Database& c) { c.execute("DROP TABLE DbChannel"); });
    viewModel.setSearchText("abc");
    hold.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel.runningTasks() == 0; }, 10000));
    EXPECT_FALSE(viewModel.isLoading());
    EXPECT_EQ(endedAfterTheFailure, std::vector<bool>{true});
    EXPECT_EQ(crashReporter.captured().size(), 1u) << "the search's failure alone";
}

// The same load stopped by a change to a locked section whose gate stays shut: no load follows, and
// the busy state ends with the refusal.
TEST_F(SupersededLoadTest, ASectionLoadStoppedByALockedSectionRefusedEndsItsBusyState) {
    CombinedChannelsViewModel viewModel;
    sectionChannels(viewModel);
    hold.stopAt(sectionQuery, Point::queryStarts);
    viewModel.appear();
    ASSERT_TRUE(hold.waitStopped());
    ASSERT_TRUE(viewModel.isLoading());
    answer(false);
    Section locked;
    locked.id = RecordConversion::uuid(series);
    locked.name = QStringLiteral("Series");
    locked.isLocked = true;
    viewModel.setSection(locked);
    hold.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel.runningTasks() == 0; }, 10000));
    EXPECT_TRUE(viewModel.isLocked());
    EXPECT_FALSE(viewModel.isLoading());
    EXPECT_EQ(viewModel.placeholder(), CombinedChannelsPlaceholder::locked);
}

} // namespace
} // namespace storestests
