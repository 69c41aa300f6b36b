// The sections screen's view-model on the seeded database: gate, load, search, filter, lock changes,
// the overlay's order and the failure lines.
#include "SectionsViewFixture.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Views/Channels/ChannelTypeDisplay.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace storestests {
namespace {

using Overlay = SectionsViewModel::Overlay;
using TVKDB::ChannelType;

class SectionsViewModelTest : public SectionsViewFixture {
protected:
    // Shows the screen for the playlist and waits for its first listing.
    void show(const Playlist& playlist) {
        viewModel->setPlaylist(playlist);
        ASSERT_TRUE(reloads(*viewModel, [&] { viewModel->appear(); }));
    }

    // Counts every lock row in the database, whatever it locks, so the lock tests can compare the
    // total before and after a change.
    std::int64_t lockRows() const { return count("SELECT COUNT(*) FROM DbLockedItem"); }
    static QString quoted(const TVKDB::Uuid& id) {
        // Gives the playlist id the way the failure lines print it: no braces, upper case, in
        // double quotes. The tests match it as a prefix, so the error text that follows may be
        // anything.
        return '"' + RecordConversion::uuid(id).toString(QUuid::WithoutBraces).toUpper() + '"';
    }
};

// Each case builds a fresh view-model on the same stores, so no listing, filter or gate of the
// previous case carries over into the next.
TEST_F(SectionsViewModelTest, AnOpenPlaylistListsEverySectionHoldingChannelsWithItsCount) {
    struct Case {
        const char* name;
        Playlist playlist;
        Rows expected;
    };
    // Rows are compared in listing order, so the expected vectors also fix the order the store
    // returns.
    const Case cases[] = {
        // Every type counts; the empty section is not listed; the locked section shows its lock.
        {"alpha",
         alphaPlaylist,
         {{"News", "4 channels", false}, {"Movies", "3 channels", false}, {"Series", "7 channels", true}}},
        {"beta", betaPlaylist, {{"Breaking NEWS", "2 channels", false}, {"Kids", "1 channel", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewModel = std::make_unique<SectionsViewModel>();
        viewModel->setStore(&sectionsStore);
        viewModel->setAuthStore(&authStore);
        show(c.playlist);
        EXPECT_EQ(rows(*viewModel), c.expected);
        // An open playlist never asks, so the view is neither locked nor covered by an overlay
        // once its sections are listed.
        EXPECT_EQ(viewModel->overlay(), Overlay::None);
        EXPECT_FALSE(viewModel->isLocked());
        EXPECT_EQ(viewModel->title(), c.playlist.name);
    }
    // Both playlists are open, so no case may have prompted or logged an error.
    EXPECT_EQ(authenticator->prompts(), 0);
    EXPECT_TRUE(errors().empty());
}

// Filter values as the failure test names them: -1 all, 0 Live, 1 Movies, 2 Tv Series.
TEST_F(SectionsViewModelTest, TheFilterNarrowsTheListingToSectionsOfItsTypeCountingOnlyThatType) {
    struct Case {
        const char* name;
        Playlist playlist;
        int filter;
        Rows expected;
        Overlay overlay;
        const char* emptySymbol;
    };
    const Case cases[] = {
        {"films",
         alphaPlaylist,
         1,
         {{"News", "1 channel", false}, {"Movies", "3 channels", false}},
         Overlay::None,
         "film"},
        {"series",
         alphaPlaylist,
         2,
         {{"News", "1 channel", false}, {"Series", "7 channels", true}},
         Overlay::None,
         "film.stack"},
        {"live", alphaPlaylist, 0, {{"News", "2 channels", false}}, Overlay::None, "tv"},
        {"no films", betaPlaylist, 1, {}, Overlay::NoSections, "film"},
        {"no series", betaPlaylist, 2, {}, Overlay::NoSections, "film.stack"},
        {"no live", gammaPlaylist, 0, {}, Overlay::NoSections, "tv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewModel = std::make_unique<SectionsViewModel>();
        viewModel->setStore(&sectionsStore);
        viewModel->setAuthStore(&authStore);
        show(c.playlist);
        // The filter is picked on a screen that is already showing, so the pick itself must
        // trigger the reload that reloads() waits for.
        ASSERT_TRUE(reloads(*viewModel, [&] { viewModel->pickFilter(c.filter); }));
        EXPECT_EQ(viewModel->channelTypeValue(), c.filter);
        EXPECT_EQ(rows(*viewModel), c.expected);
        EXPECT_EQ(viewModel->overlay(), c.overlay);
        EXPECT_EQ(viewModel->emptySymbol(), c.emptySymbol);
        // "All" lists every section again.
        const auto all = rows(*viewModel);
        // Picking -1 returns to all types. The expected size is chosen by playlist: alpha lists 3
        // sections, beta 2 and gamma none.
        ASSERT_TRUE(reloads(*viewModel, [&] { viewModel->pickFilter(-1); }));
        EXPECT_EQ(viewModel->emptySymbol(), "list.bullet");
        EXPECT_EQ(rows(*viewModel).size(), c.playlist.id == RecordConversion::uuid(alpha)  ? 3u
                                           : c.playlist.id == RecordConversion::uuid(beta) ? 2u
                                                                                           : 0u);
    }
}

TEST_F(SectionsViewModelTest, SearchingListsTheNamesContainingTheTextAsTyped) {
    struct Case {
        const char* text;
        Playlist playlist;
        int filter;
        std::vector<QString> expected;
        Overlay overlay;
    };
    // Matching ignores case: "news" finds "Breaking NEWS", and "E" finds every alpha name. Under
    // filter 0 only alpha's News has live channels, so "e" leaves just News.
    const Case cases[] = {
        {"news", betaPlaylist, -1, {"Breaking NEWS"}, Overlay::None},
        {"E", alphaPlaylist, -1, {"News", "Movies", "Series"}, Overlay::None},
        {"e", alphaPlaylist, 0, {"News"}, Overlay::None},
        {"s", betaPlaylist, 0, {"Breaking NEWS", "Kids"}, Overlay::None},
        // No match: the search placeholder, not "No sections".
        {"zzz", alphaPlaylist, -1, {}, Overlay::SearchEmpty},
        {"kids", betaPlaylist, 1, {}, Overlay::SearchEmpty},
        // Blanks are searched, not taken for an empty text.
        {" ", betaPlaylist, -1, {"Breaking NEWS"}, Overlay::None},
        {"  ", alphaPlaylist, -1, {}, Overlay::SearchEmpty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        viewModel = std::make_unique<SectionsViewModel>();
        viewModel->setStore(&sectionsStore);
        viewModel->setAuthStore(&authStore);
        // The filter is set before the first appearance, so the very first listing is already
        // narrowed.
        viewModel->setChannelType(c.filter);
        show(c.playlist);
        ASSERT_TRUE(reloads(*viewModel, [&] { viewModel->setSearchText(c.text); }));
        std::vector<QString> names;
        for (const auto& row : rows(*viewModel)) {
            names.push_back(std::get<0>(row));
        }
        EXPECT_EQ(names, c.expected);
        EXPECT_EQ(viewModel->overlay(), c.overlay);
        // Back to empty: the whole listing under the filter.
        const auto whole =
            run(sectionsStore.getSections(c.playlist, ChannelTypeDisplay::fromRawValue(c.filter)));
        ASSERT_TRUE(reloads(*viewModel, [&] { viewModel->setSearchText(""); }));
        EXPECT_EQ(viewModel->sections()->sections(), whole);
    }
}

TEST_F(SectionsViewModelTest, ALockedPlaylistOpensOnlyWhenTheOwnerAuthenticates) {
    // Locks beta in the database, and the playlist value handed to the screen is marked locked as
    // well.
    lock(TVKDB::EntityUrn::fromUuid(beta, TVKDB::EntityUrnType::playlist));
    const auto locked = playlistValue(beta, "Beta", true);
    // Records each gateAnswered emission as (playlist id, locked), one per answered prompt.
    QSignalSpy answers(viewModel.get(), &SectionsViewModel::gateAnswered);

    viewModel->setPlaylist(locked);
    viewModel->appear();
    // The prompt is up: nothing loads yet, the empty list shows "No sections".
    ASSERT_TRUE(processUntil([&] { return authenticator->open() == 1; }));
    EXPECT_EQ(viewModel->overlay(), Overlay::NoSections);
    authenticator->answer(false);
    ASSERT_TRUE(processUntil([&] { return viewModel->isLocked(); }));
    // Lets any work queued by the refusal finish, so that a load it might wrongly start would show
    // up in the row count.
    settle();
    EXPECT_EQ(viewModel->overlay(), Overlay::Locked);
    EXPECT_EQ(viewModel->sections()->rowCount(), 0);
    // The refusal is answered exactly once, carrying the playlist's id and locked = true.
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0][0].value<QUuid>(), locked.id);
    EXPECT_TRUE(answers[0][1].toBool());

    // The next appearance asks again; granted, the sections load.
    viewModel->disappear();
    viewModel->appear();
    ASSERT_TRUE(processUntil([&] { return authenticator->open() == 1; }));
    ASSERT_TRUE(reloads(*viewModel, [&] { authenticator->answer(true); }));
    EXPECT_FALSE(viewModel->isLocked());
    EXPECT_EQ(rows(*viewModel).size(), 2u);
    // The grant's answer reports locked = false, and it is the second prompt overall.
    EXPECT_FALSE(answers.back()[1].toBool());
    EXPECT_EQ(authenticator->prompts(), 2);

    // Within five seconds of the success another locked playlist opens without a prompt.
    lock(TVKDB::EntityUrn::fromUuid(alpha, TVKDB::EntityUrnType::playlist));
    // Three seconds after the grant lies inside the five-second grace, so alpha's gate opens
    // without asking and the prompt count stays at 2.
    pass(std::chrono::seconds(3));
    ASSERT_TRUE(reloads(*viewModel, [&] { viewModel->setPlaylist(playlistValue(alpha, "Alpha", true)); }));
    EXPECT_EQ(authenticator->prompts(), 2);
    EXPECT_EQ(rows(*viewModel).size(), 3u);
    // Later it asks again.
    pass(std::chrono::seconds(3));
    viewModel->setPlaylist(locked);
    EXPECT_TRUE(processUntil([&] { return authenticator->open() == 1; }));
    EXPECT_EQ(authenticator->prompts(), 3);
    // No prompt is left open: its gate would wait for ever.
    authenticator->answer(false);
    ASSERT_TRUE(processUntil([&] { return viewModel->isLocked(); }));
}

// Alpha's rows are kept to check that a refused gate hides them without clearing them.
TEST_F(SectionsViewModelTest, ARefusedGateHidesTheRowsItKeepsUntilTheGateOpens) {
    show(alphaPlaylist);
    const auto alphaRows = rows(*viewModel);
    // With automaticAnswer false each prompt is refused without the test answering by hand.
    authenticator->automaticAnswer = false;
    viewModel->setPlaylist(playlistValue(beta, "Beta", true));
    ASSERT_TRUE(processUntil([&] { return viewModel->isLocked(); }));
    settle();
    // The rows are still held (alpha's) but the locked view stands alone.
    EXPECT_EQ(viewModel->overlay(), Overlay::Locked);
    EXPECT_EQ(rows(*viewModel), alphaRows);
    EXPECT_EQ(viewModel->title(), "Beta");

    // A filter change loads the locked playlist's sections out of sight.
    ASSERT_TRUE(reloads(*viewModel, [&] { viewModel->pickFilter(0); }));
    EXPECT_TRUE(viewModel->isLocked());
    EXPECT_EQ(viewModel->overlay(), Overlay::Locked);
    EXPECT_EQ(rows(*viewModel).size(), 2u);

    // A later granted gate shows them.
    authenticator->automaticAnswer = true;
    // Hiding and showing again starts a new gate, and this one is granted, so the rows already
    // loaded become visible.
    ASSERT_TRUE(reloads(*viewModel, [&] {
        viewModel->disappear();
        viewModel->appear();
    }));
    EXPECT_FALSE(viewModel->isLocked());
    EXPECT_EQ(viewModel->overlay(), Overlay::None);
    EXPECT_EQ(rows(*viewModel), (Rows{{"Breaking NEWS", "2 channels", false}, {"Kids", "1 channel", false}}));
}

// The refusal belongs to beta's gate, which alpha has replaced by then, so it must neither lock
// the view nor change alpha's rows.
TEST_F(SectionsViewModelTest, ALateAnswerOfAnEarlierGateChangesNothing) {
    viewModel->setPlaylist(playlistValue(beta, "Beta", true));
    viewModel->appear();
    ASSERT_TRUE(processUntil([&] { return authenticator->open() == 1; }));
    // The user picks an open playlist while the prompt is still up.
    ASSERT_TRUE(reloads(*viewModel, [&] { viewModel->setPlaylist(alphaPlaylist); }));
    // Answers the stale beta prompt only after alpha is listed.
    authenticator->answer(false);
    settle();
    EXPECT_FALSE(viewModel->isLocked());
    EXPECT_EQ(viewModel->overlay(), Overlay::None);
    EXPECT_EQ(rows(*viewModel).size(), 3u);
}

// Hiding the screen drops its pending gate: a grant that arrives afterwards starts no load. It
// still counts as a success for the grace period.
TEST_F(SectionsViewModelTest, HidingTheScreenDropsTheGateOfItsAppearance) {
    viewModel->setPlaylist(playlistValue(beta, "Beta", true));
    viewModel->appear();
    ASSERT_TRUE(processUntil([&] { return authenticator->open() == 1; }));
    viewModel->disappear();
    authenticator->answer(true);
    settle();
    EXPECT_EQ(viewModel->sections()->rowCount(), 0);
    // The dropped gate also leaves no busy state behind.
    EXPECT_FALSE(viewModel->isLoading());
    // Shown again within the grace of that success: it opens without a prompt.
    ASSERT_TRUE(reloads(*viewModel, [&] { viewModel->appear(); }));
    EXPECT_EQ(authenticator->prompts(), 1);
    EXPECT_EQ(rows(*viewModel).size(), 2u);
}

TEST_F(SectionsViewModelTest, SwitchingPlaylistsListsTheNewOneUnsearchedUntilTheTextChanges) {
    show(alphaPlaylist);
    // "news" narrows alpha to its single News row.
    ASSERT_TRUE(reloads(*viewModel, [&] { viewModel->setSearchText("news"); }));
    ASSERT_EQ(rows(*viewModel).size(), 1u);
    // A locked playlist, so that its sections wait for the owner's answer.
    viewModel->setPlaylist(playlistValue(beta, "Beta", true));
    ASSERT_TRUE(processUntil([&] { return authenticator->open() == 1; }));
    // The title follows at once, before the sections arrive.
    EXPECT_EQ(viewModel->title(), "Beta");
    // While beta's gate waits, the list still shows alpha's searched row.
    EXPECT_EQ(std::get<0>(rows(*viewModel).at(0)), "News");
    // The spy starts after the prompt is up, so only the gate's own load can emit a change of the
    // busy state.
    QSignalSpy busy(viewModel.get(), &SectionsViewModel::isLoadingChanged);
    authenticator->answer(true);
    // Two rows means beta arrived unsearched; with "news" applied it would list only Breaking
    // NEWS.
    ASSERT_TRUE(processUntil([&] { return rows(*viewModel).size() == 2u; }));
    // Over a filled list the gate's load shows no busy indicator.
    EXPECT_EQ(busy.size(), 0);
    EXPECT_EQ(viewModel->searchText(), "news");
    // The kept text is applied only once it changes, so "kid" narrows beta to Kids.
    ASSERT_TRUE(reloads(*viewModel, [&] { viewModel->setSearchText("kid"); }));
    EXPECT_EQ(rows(*viewModel), (Rows{{"Kids", "1 channel", false}}));
}

// Before the first appearance none of the setters starts a load; they only record the playlist,
// filter and text.
TEST_F(SectionsViewModelTest, ChangeHandlersWaitForTheFirstAppearance) {
    viewModel->setPlaylist(alphaPlaylist);
    viewModel->setChannelType(1);
    viewModel->setSearchText("news");
    viewModel->setPlaylist(betaPlaylist);
    settle();
    EXPECT_EQ(viewModel->sections()->rowCount(), 0);
    EXPECT_FALSE(viewModel->isLoading());
    // The appearance's gate loads with the filter and without the text.
    ASSERT_TRUE(reloads(*viewModel, [&] { viewModel->appear(); }));
    // The appearance loads beta under filter 1, and beta holds no films, so the list is empty.
    EXPECT_EQ(rows(*viewModel), Rows{});
    EXPECT_EQ(viewModel->overlay(), Overlay::SearchEmpty);
}

TEST_F(SectionsViewModelTest, TheRowMenuOffersUnlockForALockedSectionAndLockOtherwise) {
    show(alphaPlaylist);
    auto* model = viewModel->sections();
    const auto label = [&](int row) {
        return std::pair(model->data(model->index(row), SectionListModel::LockActionTextRole).toString(),
                         model->data(model->index(row), SectionListModel::LockActionSymbolRole).toString());
    };
    // Row 0 (News) is open and offers Lock; row 2 (Series) is seeded locked and offers Unlock with
    // the open-lock symbol.
    EXPECT_EQ(label(0), std::pair(QString("Lock"), QString("lock")));
    EXPECT_EQ(label(2), std::pair(QString("Unlock"), QString("lock.open")));
}

// The four cases run in order on one screen: each refused case leaves the state the previous grant
// produced.
TEST_F(SectionsViewModelTest, ALockChangeAsksFirstAndTogglesTheRowWithoutReloading) {
    show(alphaPlaylist);
    QSignalSpy resets(viewModel->sections(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(viewModel->sections(), &QAbstractItemModel::dataChanged);
    const auto before = lockRows();
    struct Case {
        const char* name;
        int row;
        bool answer;
        bool lockedAfter;
        std::int64_t lockRowsAfter;
    };
    const Case cases[] = {
        {"lock refused", 0, false, false, before},
        {"lock granted", 0, true, true, before + 1},
        {"unlock refused", 2, false, true, before + 1},
        {"unlock granted", 2, true, false, before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ten seconds between cases take each one past the grace of the previous grant, so every
        // change prompts exactly once.
        pass(std::chrono::seconds(10));
        authenticator->automaticAnswer = c.answer;
        const auto prompts = authenticator->prompts();
        // lockUnlock gets the row's Section value, and run() waits for the whole change, prompt
        // included.
        run(viewModel->lockUnlock(viewModel->sections()->sections()[c.row]));
        EXPECT_EQ(authenticator->prompts(), prompts + 1);
        EXPECT_EQ(std::get<2>(rows(*viewModel)[c.row]), c.lockedAfter);
        EXPECT_EQ(lockRows(), c.lockRowsAfter);
    }
    // Only the two granted changes touch the list, and they patch a row in place; neither resets
    // the model.
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(changes.size(), 2);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SectionsViewModelTest, ALockChangeIsPatchedIntoTheListAsItIsWhenItReturns) {
    show(alphaPlaylist);
    authenticator->automaticAnswer = true;
    // Hold the writer so that a reload under another filter lands before the lock change returns.
    QPromise<void> held;
    held.start();
    auto holdWriter = database->write(
        [future = held.future()](platform::sql::Database&) mutable { future.waitForFinished(); });
    // Starts a lock change on row 0 (News) whose write stays stuck behind the held job.
    viewModel->lockUnlockRow(0);
    // Meanwhile the films filter reloads; the read does not wait for the held writer.
    ASSERT_TRUE(reloads(*viewModel, [&] { viewModel->pickFilter(1); }));
    ASSERT_EQ(rows(*viewModel), (Rows{{"News", "1 channel", false}, {"Movies", "3 channels", false}}));
    held.finish();
    // Releases the writer and waits for the holding job, so the lock change's write can proceed.
    run(std::move(holdWriter));
    ASSERT_TRUE(processUntil([&] { return std::get<2>(rows(*viewModel)[0]); }));
    // The films listing stays, with News locked; the older listing of every type does not come back.
    EXPECT_EQ(rows(*viewModel), (Rows{{"News", "1 channel", true}, {"Movies", "3 channels", false}}));
}

// The selection is matched by Section value, not by row number, so a row that has changed no
// longer counts as selected.
TEST_F(SectionsViewModelTest, TheSelectionMarksTheRowOfAnEqualSectionOnly) {
    show(alphaPlaylist);
    // Row 1 is Movies.
    const auto movies = viewModel->sections()->sections()[1];
    viewModel->setSelectedSection(QVariant::fromValue(movies));
    EXPECT_EQ(viewModel->selectedIndex(), 1);
    // A toggled lock makes the row's value differ from the stored selection.
    authenticator->automaticAnswer = true;
    run(viewModel->lockUnlock(movies));
    // After the toggle the Movies row's value has changed, so no row equals the stored selection;
    // the selection keeps its old value.
    EXPECT_EQ(viewModel->selectedIndex(), -1);
    EXPECT_EQ(viewModel->selectedSection().value<Section>(), movies);
    // An empty QVariant clears the selection, which also gives -1.
    viewModel->setSelectedSection({});
    EXPECT_EQ(viewModel->selectedIndex(), -1);
}

// Breaks the listing queries: every later read of sections fails.
class SectionsViewFailureTest : public SectionsViewModelTest {
protected:
    // Renaming the table makes every later section query fail, while the lock table and playlists
    // stay readable.
    void breakSections() {
        appDatabase->write(
            [](platform::sql::Database& c) { c.execute("ALTER TABLE DbSection RENAME TO DbSectionGone"); });
    }
};

TEST_F(SectionsViewFailureTest, AFailedLoadKeepsTheRowsAndLogsTheFilterWord) {
    struct Case {
        int filter;
        const char* word;
    };
    // Each filter value is paired with the word the log line uses for it.
    const Case cases[] = {{-1, "all"}, {0, "Live"}, {1, "Movies"}, {2, "Tv Series"}};
    show(alphaPlaylist);
    breakSections();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // Clearing the sink lets errors() see only this case's lines.
        sink->clear();
        const auto shown = rows(*viewModel);
        const auto captured = crashReporter.captured().size();
        viewModel->setChannelType(c.filter);
        // load() is called directly so the failing path is the plain listing load, not the gate's.
        run(viewModel->load());
        settle();
        EXPECT_EQ(rows(*viewModel), shown);
        EXPECT_FALSE(viewModel->isLoading());
        // At least one new crash capture is required for each failed load.
        EXPECT_GE(crashReporter.captured().size(), captured + 1);
        const auto logged = errors();
        ASSERT_FALSE(logged.empty());
        const auto& line = logged.back();
        // The expected line begins, for example, "filtering by Movies sections in playlist "<id>":
        // ".
        const auto prefix =
            QStringLiteral("filtering by ") + c.word + " sections in playlist " + quoted(alpha) + ": ";
        const auto text = QString::fromStdString(line.text);
        EXPECT_TRUE(text.startsWith(prefix)) << line.text;
        // The error's description follows.
        EXPECT_GT(text.size(), prefix.size());
        // The logged source is the screen's file and function as the log names them, with a
        // positive line number.
        EXPECT_EQ(line.source.file, "Views/Sections/SectionsView");
        EXPECT_EQ(line.source.function, "load()");
        EXPECT_GT(line.source.line, 0);
    }
}

TEST_F(SectionsViewFailureTest, AFailedGateLoadAndAFailedLockChangeLogTheirOwnLines) {
    show(alphaPlaylist);
    const auto shown = rows(*viewModel);

    breakSections();
    // onChangePlaylist is the gate's load, whose line begins "loading sections" rather than
    // "filtering by".
    run(viewModel->onChangePlaylist());
    EXPECT_EQ(rows(*viewModel), shown);
    EXPECT_FALSE(viewModel->isLoading());
    auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(logged[0].text)
                    .startsWith("loading sections in playlist " + quoted(alpha) + ": "))
        << logged[0].text;
    EXPECT_EQ(logged[0].source.function, "onChangePlaylist()");

    // The lock change names the screen's playlist, not the section.
    appDatabase->write([](platform::sql::Database& c) { c.execute("DROP TABLE DbLockedItem"); });
    authenticator->automaticAnswer = true;
    run(viewModel->lockUnlock(viewModel->sections()->sections()[0]));
    EXPECT_EQ(rows(*viewModel), shown);
    logged = errors();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_TRUE(
        QString::fromStdString(logged[1].text).startsWith("lock/unlock playlist " + quoted(alpha) + ": "))
        << logged[1].text;
    EXPECT_EQ(logged[1].source.file, "Views/Sections/SectionsView");
    EXPECT_EQ(logged[1].source.function, "lockUnlock(_:)");
    // Two failures produce two crash captures: one for the load and one for the lock change.
    EXPECT_EQ(crashReporter.captured().size(), 2u);
}

} // namespace
} // namespace storestests
