// The root view's deep link over the real stores and the scripted authenticator, with the delayed
// opening of the root player on a clock the test moves.
#include "ChannelsViewFixture.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Views/Home/HomeViewModel.hpp"
#include "app/Views/Player/PlayerPresenter.hpp"
#include "support/ManualDelayedCalls.hpp"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace storestests {
namespace {

using namespace std::chrono_literals;

// Each test builds a fresh view model wired to the fixture's channel and auth stores, a player
// presenter and the screen reporter. Its delayed calls run on a manual clock, so the delayed
// opening of the player fires only when `advance` moves that clock.
class HomeViewModelTest : public ChannelsViewFixture {
protected:
    HomeViewModelTest() {
        viewModel->setChannelsStore(&channelsStore);
        viewModel->setAuthStore(&authStore);
        viewModel->setPresenter(&presenter);
        viewModel->setReporter(&screenReporter);
        viewModel->setDelayedCalls(std::make_unique<testsupport::ManualDelayedCalls>(clock));
    }

    static QString link(const TVKDB::ChannelDao& row) {
        // Builds the only link form the view model acts on: the `taloven` scheme, the `play` host,
        // and the channel's id without braces. The last test shows that a capitalised scheme or a
        // braced id is ignored.
        return "taloven://play?channelId=" + RecordConversion::uuid(row.id).toString(QUuid::WithoutBraces);
    }
    // `handleOpenUrl` finishes its lookup and any prompt asynchronously, so this waits up to ten
    // seconds for `runningLinks` to reach zero. Checks after `open` then see the lookup done,
    // while the player still waits on the clock.
    void open(const QString& url) {
        viewModel->handleOpenUrl(url);
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel->runningLinks() == 0; }, 10000));
    }
    void advance(std::chrono::milliseconds by) { testsupport::ManualDelayedCalls::advance(clock, by); }
    // Returns the name of the channel the presenter holds, or nullopt while nothing is presented.
    std::optional<QString> shown() const {
        return presenter.channel() ? std::optional(presenter.channel()->name) : std::nullopt;
    }

    testsupport::ManualDelayedCalls::Clock clock;
    PlayerPresenter presenter;
    std::unique_ptr<HomeViewModel> viewModel = std::make_unique<HomeViewModel>();
};

TEST_F(HomeViewModelTest, AnUnlockedChannelClosesWhatIsPresentedAndPlaysAfterTheDelay) {
    open(link(abcAlpha));
    EXPECT_EQ(prompts(), 0);
    // An unlocked channel flips `modalCloser` at once, before anything plays.
    EXPECT_TRUE(viewModel->modalCloser());
    // These two steps pin the delay: at 332 ms nothing is shown, and one more millisecond shows
    // the channel, so the delay is 333 ms.
    advance(332ms);
    EXPECT_EQ(shown(), std::nullopt);
    advance(1ms);
    EXPECT_EQ(shown(), "ABC News");
    EXPECT_FALSE(presenter.hearsModalCloser());
    EXPECT_FALSE(viewModel->showChannelIsLockedAlert());
    EXPECT_TRUE(logged().empty());
    // A second link toggles again and replaces the root player.
    open(link(meridian));
    EXPECT_FALSE(viewModel->modalCloser());
    // The old channel stays presented until the new link's own delay has passed.
    EXPECT_EQ(shown(), "ABC News");
    advance(333ms);
    EXPECT_EQ(shown(), "Copper Meridian");
}

TEST_F(HomeViewModelTest, TheLinkPostedLastWins) {
    open(link(abcAlpha));
    advance(100ms);
    open(link(meridian));
    // Two toggles, each a change.
    EXPECT_FALSE(viewModel->modalCloser());
    // Trace: the first link's call is due at 333 ms and the second's at 100 + 333 = 433 ms. After
    // 100 + 233 = 333 ms the first has fired, and 100 ms more brings the second.
    advance(233ms);
    EXPECT_EQ(shown(), "ABC News");
    advance(100ms);
    EXPECT_EQ(shown(), "Copper Meridian");
    advance(1s);
    EXPECT_EQ(shown(), "Copper Meridian");
}

TEST_F(HomeViewModelTest, AnUnknownIdWritesOneLineAndShowsNothing) {
    const auto unknown = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    open("taloven://play?channelId=" + unknown.toString(QUuid::WithoutBraces));
    const auto records = logged();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, platform::logging::LogLevel::error);
    // The logged id is printed in upper case, unlike the lower-case form used in the link.
    EXPECT_EQ(records[0].text, "getting channel by id 0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(records[0].source.file, "Views/HomeView");
    EXPECT_EQ(records[0].source.function, "handleOpenUrl(url:)");
    EXPECT_TRUE(crashReporter.captured().empty());
    // A failed lookup leaves `modalCloser` untouched, and no delayed opening is queued.
    EXPECT_FALSE(viewModel->modalCloser());
    advance(1s);
    EXPECT_EQ(shown(), std::nullopt);
}

TEST_F(HomeViewModelTest, ALockedChannelAsksAndARefusalShowsTheAlertOnly) {
    // The scripted authenticator will refuse; `prompts` counts how often it was asked.
    answer(false);
    open(link(tabloid));
    EXPECT_EQ(prompts(), 1);
    EXPECT_TRUE(viewModel->showChannelIsLockedAlert());
    EXPECT_FALSE(viewModel->modalCloser());
    advance(1s);
    EXPECT_EQ(shown(), std::nullopt);
    EXPECT_EQ(viewModel->lockedAlertTitle(), "Locked content");
    EXPECT_EQ(viewModel->lockedAlertMessage(), "This content cannot be played as it is locked.");
}

TEST_F(HomeViewModelTest, ALockedChannelPlaysOnceTheOwnerSaysYesAndTheGraceSparesASecondPrompt) {
    answer(true);
    open(link(tabloid));
    EXPECT_EQ(prompts(), 1);
    EXPECT_TRUE(viewModel->modalCloser());
    advance(333ms);
    EXPECT_EQ(shown(), "Tabloid TV");
    // Two seconds later the same locked link plays again without a second prompt, so the count
    // stays at one.
    pass(2s);
    open(link(tabloid));
    EXPECT_EQ(prompts(), 1);
}

TEST_F(HomeViewModelTest, AChannelOfALockedSectionIsGatedLikeALockedChannel) {
    answer(false);
    // A channel that is not locked itself but belongs to a locked section.
    open(link(hollowTide.front()));
    EXPECT_EQ(prompts(), 1);
    EXPECT_TRUE(viewModel->showChannelIsLockedAlert());
    advance(1s);
    EXPECT_EQ(shown(), std::nullopt);
}

TEST_F(HomeViewModelTest, ForeignLinksAndAFailedReadChangeNothingAndLogNothing) {
    open("Taloven://play?channelId=" + RecordConversion::uuid(abcAlpha.id).toString(QUuid::WithoutBraces));
    open("taloven://play?channelId=" + RecordConversion::uuid(abcAlpha.id).toString());
    // Dropping the channel table makes the next read fail. Like the two malformed links before it,
    // the failure must leave no trace.
    appDatabase->write([](platform::sql::Database& c) { c.execute("DROP TABLE DbChannel"); });
    open(link(abcAlpha));
    advance(1s);
    EXPECT_EQ(shown(), std::nullopt);
    EXPECT_FALSE(viewModel->modalCloser());
    EXPECT_FALSE(viewModel->showChannelIsLockedAlert());
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(prompts(), 0);
}

} // namespace
} // namespace storestests
