// The channel list's view-model over the real stores on the seeded database: the lock gate in front
// of the player, the changes patched by id into the caller's map as it is when they return, the
// failure logs, the guide, the filter and the destinations.
#include "ChannelsViewFixture.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Views/Channels/ChannelsViewModel.hpp"

#include <QSignalSpy>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

namespace storestests {
namespace {

using TVKDB::ChannelType;

// Fixture for the channel list. It hands a ChannelsViewModel the real channels and authentication
// stores, the screen reporter, and a caller-owned binding and filter. The tests read the binding
// to see what each action patched into the caller's map.
class ChannelsViewModelTest : public ChannelsViewFixture {
protected:
    ChannelsViewModelTest() {
        viewModel->setStore(&channelsStore);
        viewModel->setAuthStore(&authStore);
        viewModel->setReporter(&screenReporter);
        viewModel->setGroupedChannels(&binding);
        viewModel->setChannelType(&filter);
    }

    // Drives the returned task to its end before the test goes on.
    void play(const Channel& channel) { run(viewModel->play(channel)); }
    void dropTable(const char* table) {
        appDatabase->write(
            [&](platform::sql::Database& c) { c.execute(std::string("DROP TABLE ") + table); });
    }
    // The QVariant form taken by the menu, detail and destination entry points.
    static QVariant value(const Channel& channel) { return QVariant::fromValue(channel); }

    GroupedChannelsBinding binding;
    ChannelTypeFilter filter;
    std::unique_ptr<ChannelsViewModel> viewModel = std::make_unique<ChannelsViewModel>();
};

TEST_F(ChannelsViewModelTest, PlayingPassesTheEffectiveLockGate) {
    struct Case {
        const char* name;
        std::function<Channel()> channel;
        std::optional<bool> answer; // none: no prompt expected
        bool plays;
    };
    // Each case builds its channel lazily, so the lock() calls run just before that case plays.
    // Those locks stay in the database for the cases after it. A set answer is queued for the one
    // prompt that case expects.
    const std::vector<Case> cases{
        {"an open channel plays at once", [&] { return listed(abcAlpha); }, std::nullopt, true},
        {"its own lock, refused", [&] { return listed(tabloid); }, false, false},
        {"its own lock, granted", [&] { return listed(tabloid); }, true, true},
        {"a channel of a locked section", [&] { return listed(hollowTide[0]); }, false, false},
        {"a channel of a locked section, granted", [&] { return listed(lost[1]); }, true, true},
        {"a channel of a locked playlist",
         [&] {
             lock(TVKDB::EntityUrn::fromUuid(beta, TVKDB::EntityUrnType::playlist));
             return listed(sport);
         },
         false, false},
        {"a stale copy of a channel locked since",
         [&] {
             // The lock is stored before listed() runs, but listed() marks only tabloid as locked.
             // The copy therefore claims to be open, and play must read the stored lock.
             lock(TVKDB::EntityUrn::fromUuid(meridian.id, TVKDB::EntityUrnType::channel));
             return listed(meridian);
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A minute is past the five-second window the next test shows, so earlier grants do not
        // carry over between cases.
        pass(std::chrono::minutes(1)); // past any grace period
        // Clears the previous case's player and alert, so each case's expectations start from
        // nothing.
        viewModel->playerClosed();
        viewModel->setShowChannelIsLockedAlert(false);
        const auto channel = c.channel();
        const auto before = prompts();
        if (c.answer) {
            answer(*c.answer);
        }
        play(channel);
        EXPECT_EQ(prompts() - before, c.answer ? 1 : 0);
        EXPECT_EQ(viewModel->playingChannel(), c.plays ? std::optional(channel) : std::nullopt);
        EXPECT_EQ(viewModel->showChannelIsLockedAlert(), !c.plays);
    }
    EXPECT_TRUE(logged().empty()) << "a refusal is no error";
}

TEST_F(ChannelsViewModelTest, WithinFiveSecondsOfASuccessALockedChannelPlaysWithoutAPrompt) {
    answer(true);
    play(listed(tabloid));
    ASSERT_EQ(prompts(), 1);
    viewModel->playerClosed();
    // 4 s after the granted prompt, another locked channel plays without asking.
    pass(std::chrono::milliseconds(4000));
    play(listed(hollowTide[1]));
    EXPECT_EQ(prompts(), 1);
    EXPECT_EQ(viewModel->playingChannel(), listed(hollowTide[1]));
    // Now 5.5 s have passed since the success, beyond five, so the next locked play asks again.
    pass(std::chrono::milliseconds(1500));
    answer(false);
    play(listed(tabloid));
    EXPECT_EQ(prompts(), 2);
    EXPECT_TRUE(viewModel->showChannelIsLockedAlert());
}

TEST_F(ChannelsViewModelTest, ALockThatCannotBeReadAsksAndIsLogged) {
    // With the lock table gone, the lock cannot be read.
    dropTable("DbLockedItem");
    answer(false);
    // abcAlpha is an open channel, yet it prompts and, once refused, shows the alert. An
    // unreadable lock is treated as locked.
    play(listed(abcAlpha));
    EXPECT_EQ(prompts(), 1);
    EXPECT_FALSE(viewModel->playingChannel());
    EXPECT_TRUE(viewModel->showChannelIsLockedAlert());
    const auto records = logged();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].source.function, "play(channel:)");
    // The message quotes the channel id in upper case.
    EXPECT_EQ(
        records[0].text.rfind("reading the lock of channel \"" + abcAlpha.id.uppercaseString() + "\": ", 0),
        0u)
        << records[0].text;
}

TEST_F(ChannelsViewModelTest, TheAlertAndThePlayerCloseThroughTheirFlags) {
    answer(false);
    play(listed(tabloid));
    QSignalSpy alert(viewModel.get(), &ChannelsViewModel::showChannelIsLockedAlertChanged);
    // Clearing the flag emits the change signal once.
    viewModel->setShowChannelIsLockedAlert(false);
    EXPECT_EQ(alert.count(), 1);
    EXPECT_EQ(viewModel->lockedAlertTitle(), "Locked content");
    EXPECT_EQ(viewModel->lockedAlertMessage(), "This content cannot be played as it is locked.");

    play(listed(abcAlpha));
    EXPECT_EQ(viewModel->playingChannelValue().value<Channel>(), listed(abcAlpha));
    viewModel->playerClosed();
    // After the player closes, the QVariant form becomes invalid instead of holding a default
    // channel.
    EXPECT_FALSE(viewModel->playingChannelValue().isValid());
}

TEST_F(ChannelsViewModelTest, ThePlayerIsPresentedAndItsCloseEndsThePlayingChannel) {
    PlayerPresenter presenter;
    viewModel->setPresenter(&presenter);
    play(listed(abcAlpha));
    ASSERT_TRUE(presenter.isPresenting());
    EXPECT_EQ(presenter.channel(), listed(abcAlpha));
    // Dismissing the presenter clears the view-model's playing channel.
    presenter.dismiss();
    EXPECT_FALSE(viewModel->playingChannel());

    // Another screen's presentation replaces this screen's player.
    play(listed(cartoon));
    // A presentation from elsewhere replaces this screen's channel, so its playing channel is
    // cleared.
    presenter.present(listed(meridian));
    EXPECT_FALSE(viewModel->playingChannel());
    // Playing the same channel again presents it again.
    play(listed(cartoon));
    EXPECT_EQ(presenter.channel(), listed(cartoon));
    EXPECT_EQ(viewModel->playingChannel(), listed(cartoon));
}

TEST_F(ChannelsViewModelTest, MarkingALockedChannelAsFavouriteAsksNothingAndKeepsTheLock) {
    // The news section's channels as the store lists them, with tabloid as the second live row.
    const auto shown = run(channelsStore.getChannels(RecordConversion::uuid(news), std::nullopt));
    binding.setValue(shown);
    run(viewModel->favourite(listed(tabloid)));
    EXPECT_EQ(prompts(), 0);
    const auto& live = binding.value().at(ChannelType::live);
    ASSERT_EQ(live.size(), 2u);
    // Only tabloid's row changes. It keeps isLocked, and the other live row and the vod list are
    // equal to what was loaded.
    EXPECT_TRUE(live[1].isFavourite);
    EXPECT_TRUE(live[1].isLocked);
    EXPECT_EQ(live[0], shown.at(ChannelType::live)[0]);
    EXPECT_EQ(binding.value().at(ChannelType::vod), shown.at(ChannelType::vod));
}

TEST_F(ChannelsViewModelTest, AChangeIsPatchedIntoTheMapAsItIsWhenItReturns) {
    // The map the action started with.
    binding.setValue({{ChannelType::live, {listed(abcAlpha), listed(tabloid)}}});
    // The store's write waits behind a held one, so that the change is still out when the map changes.
    std::promise<void> release;
    // The held write blocks the database's writes, so the favourite write queued next waits behind
    // it.
    auto held = database->write(
        [released = release.get_future().share()](platform::sql::Database&) { released.wait(); });
    auto task = viewModel->favourite(listed(abcAlpha));
    // Meanwhile the caller reloaded: another channel came, the order changed.
    const GroupedChannels reloaded{{ChannelType::live, {listed(cartoon), listed(tabloid), listed(abcAlpha)}},
                                   {ChannelType::vod, {listed(meridian)}}};
    // The binding is replaced while the write is still waiting. The patch must land in this map,
    // not in the one the action started with.
    binding.setValue(reloaded);
    release.set_value();
    run(std::move(held));
    run(std::move(task));

    // abcAlpha is patched by id at its new index 2, and every other row is left as reloaded.
    auto expected = reloaded;
    expected[ChannelType::live][2].isFavourite = false; // abcAlpha was a favourite
    EXPECT_EQ(binding.value(), expected);

    // A map reloaded without the channel stays as it is.
    auto second = viewModel->favourite(listed(meridian));
    // Meridian is not in this map, so the returning change has no row to patch and the map stays
    // as set.
    const GroupedChannels withoutHeat{{ChannelType::live, {listed(cartoon)}}};
    binding.setValue(withoutHeat);
    run(std::move(second));
    EXPECT_EQ(binding.value(), withoutHeat);
}

TEST_F(ChannelsViewModelTest, OverlappingChangesBothShow) {
    binding.setValue({{ChannelType::live, {listed(abcAlpha), listed(tabloid), listed(cartoon)}}});
    // Both tasks start before either finishes, and the second is run first. Each patch applies to
    // the map as the other left it.
    auto first = viewModel->favourite(listed(cartoon));
    auto second = viewModel->deleteRecent(listed(abcAlpha));
    run(std::move(second));
    run(std::move(first));
    const auto& live = binding.value().at(ChannelType::live);
    // abcAlpha's row is removed, three rows to two, and cartoon keeps its new mark.
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0], listed(tabloid));
    EXPECT_TRUE(live[1].isFavourite);
    EXPECT_EQ(live[1].id, listed(cartoon).id);
}

TEST_F(ChannelsViewModelTest, RemovingARecentRemovesItsRowAndItsSectionWhenLast) {
    viewModel->setChannelsViewType(ChannelsViewType::recents);
    binding.setValue(run(channelsStore.getRecents(std::nullopt, "")));
    ASSERT_EQ(viewModel->sections().size(), 2u);
    ASSERT_TRUE(viewModel->showsGuideButton());
    QSignalSpy guideButton(viewModel.get(), &ChannelsViewModel::showsGuideButtonChanged);

    // Removes the only live recent from the map loaded by the recents query.
    run(viewModel->deleteRecent(binding.value().at(ChannelType::live).at(0)));
    EXPECT_TRUE(binding.value().at(ChannelType::live).empty()) << "the key stays, its list empty";
    // sections() skips the now-empty live list, leaving vod alone.
    ASSERT_EQ(viewModel->sections().size(), 1u);
    EXPECT_EQ(viewModel->sections()[0].type, ChannelType::vod);
    // The guide button needs a live section. It hides with exactly one change signal.
    EXPECT_FALSE(viewModel->showsGuideButton());
    EXPECT_EQ(guideButton.count(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DbRecent"), 1);

    // A channel without a recent entry leaves the map as it is.
    const auto before = binding.value();
    // cartoon has no recent entry, so nothing is removed from the map.
    run(viewModel->deleteRecent(listed(cartoon)));
    EXPECT_EQ(binding.value(), before);
}

TEST_F(ChannelsViewModelTest, UnmarkingAFavouriteInTheFavouritesListHidesIt) {
    viewModel->setChannelsViewType(ChannelsViewType::favourites);
    binding.setValue(run(channelsStore.getFavourites(std::nullopt, "")));
    ASSERT_EQ(viewModel->sections().size(), 2u);
    // Unmarks the first vod favourite. The map keeps the row, but sections() in the favourites
    // view drops the section it was the only favourite of.
    run(viewModel->favourite(binding.value().at(ChannelType::vod).at(0)));
    ASSERT_EQ(binding.value().at(ChannelType::vod).size(), 1u) << "the map still holds it";
    ASSERT_EQ(viewModel->sections().size(), 1u);
    EXPECT_EQ(viewModel->sections()[0].type, ChannelType::live);
}

TEST_F(ChannelsViewModelTest, LockingAsksForAuthenticationBothWays) {
    binding.setValue({{ChannelType::live, {listed(abcAlpha), listed(tabloid)}}});
    const auto before = binding.value();

    answer(false);
    // Refused: neither the map nor DbLockedItem changes. The seed holds two locks.
    run(viewModel->lockUnlock(listed(abcAlpha)));
    EXPECT_EQ(binding.value(), before);
    // Two rows before, two after.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DbLockedItem"), 2);

    answer(true);
    // Granted: a third lock row, and abcAlpha's row is patched as locked.
    run(viewModel->lockUnlock(listed(abcAlpha)));
    EXPECT_TRUE(binding.value().at(ChannelType::live)[0].isLocked);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DbLockedItem"), 3);

    // Past the grace window, so unlocking tabloid prompts as well. That makes three prompts over
    // the three calls.
    pass(std::chrono::minutes(1));
    answer(true);
    run(viewModel->lockUnlock(listed(tabloid)));
    EXPECT_FALSE(binding.value().at(ChannelType::live)[1].isLocked);
    EXPECT_EQ(prompts(), 3);
    EXPECT_TRUE(logged().empty());
}

TEST_F(ChannelsViewModelTest, FailedChangesAreReportedLoggedAndLeaveTheMap) {
    struct Case {
        const char* name;
        std::function<QCoro::Task<>(const Channel&)> operation;
        const char* prefix;
        const char* function;
        const char* table; // dropped to make the write fail; none: the channel's row is missing
    };
    // A case with no table runs on a channel with a fresh random id, so its row is missing. The
    // others drop a table, and the drops add up, so later cases run with earlier tables already
    // gone.
    const std::vector<Case> cases{
        {"favourite of a channel whose row is gone",
         [&](const Channel& c) { return viewModel->favourite(c); }, "mark/unmark favourite for channel ",
         "favourite(channel:)", nullptr},
        {"recent removal", [&](const Channel& c) { return viewModel->deleteRecent(c); },
         "deleting recent for channel ", "deleteRecent(channel:)", "DbRecent"},
        {"lock", [&](const Channel& c) { return viewModel->lockUnlock(c); }, "lock/unlock for channel ",
         "lockUnlock(_:)", "DbLockedItem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case checks only its own log line.
        sink->clear();
        auto channel = listed(cartoon);
        if (!c.table) {
            channel.id = QUuid::createUuid();
        } else {
            dropTable(c.table);
        }
        const GroupedChannels shown{{ChannelType::live, {listed(abcAlpha), channel}}};
        binding.setValue(shown);
        pass(std::chrono::minutes(1));
        // The prompt is granted, so the lock case fails on the write and not on authentication.
        answer(true);
        const auto reports = crashReporter.captured().size();
        run(c.operation(channel));
        // A failed change leaves the caller's map exactly as it was.
        EXPECT_EQ(binding.value(), shown);
        const auto records = logged();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].level, platform::logging::LogLevel::error);
        EXPECT_EQ(records[0].source.file, "Views/Channels/ChannelsView");
        EXPECT_EQ(records[0].source.function, c.function);
        EXPECT_GT(records[0].source.line, 0);
        // The id appears quoted, without braces and in upper case, followed by ": " and the
        // error's text.
        const auto head = std::string(c.prefix) + "\"" +
                          channel.id.toString(QUuid::WithoutBraces).toUpper().toStdString() + "\": ";
        EXPECT_EQ(records[0].text.rfind(head, 0), 0u) << records[0].text;
        EXPECT_GT(records[0].text.size(), head.size()) << "the error's description follows";
        EXPECT_EQ(crashReporter.captured().size(), reports + 1);
    }
}

TEST_F(ChannelsViewModelTest, TheContextMenuAndTheDetailActionsRunTheOperations) {
    viewModel->setChannelsViewType(ChannelsViewType::recents);
    // In the recents view, tabloid, listed as locked, gets four entries. The second offers to add
    // a favourite, the third removes the recent, and the fourth unlocks.
    const auto menu = viewModel->contextMenu(value(listed(tabloid)));
    ASSERT_EQ(menu.size(), 4);
    EXPECT_EQ(menu[1].toMap()["title"].toString(), "Add to favourites");
    EXPECT_EQ(menu[2].toMap()["action"].toString(), "deleteRecent");
    EXPECT_EQ(menu[3].toMap()["title"].toString(), "Unlock");
    EXPECT_EQ(menu[3].toMap()["symbol"].toString(), "lock.open");
    // A QVariant that does not hold a Channel yields no menu.
    EXPECT_TRUE(viewModel->contextMenu(QVariant("not a channel")).isEmpty());

    binding.setValue({{ChannelType::vod, {listed(meridian)}}});
    QSignalSpy changed(&binding, &GroupedChannelsBinding::changed);
    // The action runs asynchronously, so the test waits for the binding's change signal. Meridian
    // starts marked and ends unmarked.
    viewModel->detailAction(value(listed(meridian)), "favourite");
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() > 0; }, 5000));
    EXPECT_FALSE(binding.value().at(ChannelType::vod)[0].isFavourite);

    QSignalSpy playing(viewModel.get(), &ChannelsViewModel::playingChannelChanged);
    viewModel->detailAction(value(listed(meridian)), "play");
    ASSERT_TRUE(QTest::qWaitFor([&] { return playing.count() > 0; }, 5000));
    EXPECT_EQ(viewModel->playingChannel(), listed(meridian));

    viewModel->playerClosed();
    answer(false);
    QSignalSpy alert(viewModel.get(), &ChannelsViewModel::showChannelIsLockedAlertChanged);
    // A menu play of a locked-section channel prompts. Refused, it raises the alert.
    viewModel->trigger("play", value(listed(hollowTide[0])));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alert.count() > 0; }, 5000));
    EXPECT_EQ(prompts(), 1) << "played from the menu, a channel of a locked section asks";
}

TEST_F(ChannelsViewModelTest, DestinationsFollowTheChannelType) {
    EXPECT_EQ(viewModel->destination(value(listed(meridian))), "VodChannelDetailView");
    EXPECT_EQ(viewModel->destination(value(listed(hollowTide[0]))), "TvSerieDetailView");
    // The two detail destinations log nothing.
    EXPECT_TRUE(logged().empty());
    // A live channel opens nothing; the app goes on.
    EXPECT_EQ(viewModel->destination(value(listed(abcAlpha))), "");
    const auto records = logged();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, platform::logging::LogLevel::error);
    EXPECT_EQ(records[0].source.function, "navigationDestination");
    EXPECT_NE(records[0].text.find("not supported"), std::string::npos) << records[0].text;
}

TEST_F(ChannelsViewModelTest, TheFilterWritesTheCallersBinding) {
    QSignalSpy changed(&filter, &ChannelTypeFilter::changed);
    // The raw values map -1 to no filter and 1 to vod, and each choice emits once.
    viewModel->chooseFilter(1);
    EXPECT_EQ(filter.value(), ChannelType::vod);
    viewModel->chooseFilter(-1);
    EXPECT_EQ(filter.value(), std::nullopt);
    EXPECT_EQ(changed.count(), 2);
    const auto options = viewModel->filterOptions();
    // The options lead with "All" at -1; "Movies" at index 2 carries raw value 1.
    ASSERT_EQ(options.size(), 4);
    EXPECT_EQ(options[0].toMap()["title"].toString(), "All");
    EXPECT_EQ(options[0].toMap()["rawValue"].toInt(), -1);
    EXPECT_EQ(options[2].toMap()["title"].toString(), "Movies");
    EXPECT_EQ(options[2].toMap()["rawValue"].toInt(), 1);
}

TEST_F(ChannelsViewModelTest, TheGuideGetsTheLiveChannelsAsShownUnderTheTitle) {
    viewModel->setChannelsViewType(ChannelsViewType::favourites);
    binding.setValue(
        {{ChannelType::live, {listed(tabloid), listed(abcAlpha)}}, {ChannelType::vod, {listed(meridian)}}});
    EXPECT_EQ(viewModel->guideTitle(), "Favourites");
    // Of the two live rows, only abcAlpha reaches the guide; tabloid, listed as locked, does not.
    // The vod row is left out as well.
    viewModel->openGuide();
    ASSERT_TRUE(viewModel->epgChannels());
    EXPECT_EQ(*viewModel->epgChannels(), std::vector<Channel>{listed(abcAlpha)});
    EXPECT_EQ(viewModel->epgChannelsValue().toList().size(), 1);
    // Closing the guide clears both the list and its QVariant form.
    viewModel->guideClosed();
    EXPECT_FALSE(viewModel->epgChannels());
    EXPECT_FALSE(viewModel->epgChannelsValue().isValid());

    // In the combined view, the title follows the section name, and "All" shows when there is
    // none.
    viewModel->setChannelsViewType(ChannelsViewType::combined);
    viewModel->setSectionNameValue(QString("News"));
    EXPECT_EQ(viewModel->guideTitle(), "News");
    viewModel->setSectionNameValue(QVariant());
    EXPECT_EQ(viewModel->guideTitle(), "All");
}

TEST_F(ChannelsViewModelTest, AScreenClosedWhileAnOperationRunsIsNeverWritten) {
    binding.setValue({{ChannelType::live, {listed(abcAlpha)}}});
    auto playing = viewModel->play(listed(tabloid));
    auto marking = viewModel->favourite(listed(abcAlpha));
    // The view-model is destroyed while both tasks are still pending.
    viewModel.reset();
    run(std::move(playing));
    run(std::move(marking));
    // abcAlpha still shows as a favourite in the binding: nothing patched it after the reset.
    EXPECT_TRUE(binding.value().at(ChannelType::live)[0].isFavourite) << "nothing patched";
    // -1 would mean no row was found.
    const auto stored = appDatabase->read([&](platform::sql::Database& c) {
        return c.fetchInt("SELECT IsFavourite FROM DbChannel WHERE Id=?", {abcAlpha.id}).value_or(-1);
    });
    EXPECT_EQ(stored, 0) << "the write itself was made";
}

// The detail screens' star follows this: the mark as stored, or as it was when the write failed.
TEST_F(ChannelsViewModelTest, AFavouriteTellsTheStoredMarkAndAFailedOneTheMarkBefore) {
    std::vector<Channel> told;
    // Collects every channel carried by favouriteStored.
    QObject::connect(viewModel.get(), &ChannelsViewModel::favouriteStored,
                     [&](const QVariant& channel) { told.push_back(channel.value<Channel>()); });
    binding.setValue(run(channelsStore.getChannels(RecordConversion::uuid(news), std::nullopt)));
    run(viewModel->favourite(listed(tabloid)));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].id, listed(tabloid).id);
    // The first signal carries the mark as stored.
    EXPECT_TRUE(told[0].isFavourite);

    dropTable("DbChannel");
    auto marked = listed(tabloid);
    marked.isFavourite = true;
    // With DbChannel gone, the write fails. The signal then carries the copy's mark from before
    // the write.
    run(viewModel->favourite(marked));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].id, marked.id);
    EXPECT_TRUE(told[1].isFavourite); // not written: still a favourite
}

} // namespace
} // namespace storestests
