/*
 * Tests the updater's gate, which decides whether a run goes on. The gate depends on whether any
 * playlist exists, the stored record's state and last-run time compared with the start of the
 * local day, and the context flag. Held backend answers keep a first run in the middle of its
 * fetch while the event loop spins, so that runs started meanwhile can be observed skipping or
 * waiting. The shared runs object tracks a run under way across separate updaters. The clean-up of
 * old programmes is checked even when the gate stops the run.
 */
#include "ProgrammeUpdaterFixture.hpp"
#include "platform/tests/support/ProcessUntil.hpp"

#include <QCoreApplication>
#include <algorithm>

namespace {

using namespace updatertests;
using platform::http::testing::ScriptedAnswer;
using TVKDB::BackgroundTaskState;

// Runs the event loop until the condition holds (or ten seconds have passed).
bool spinUntil(const std::function<bool()>& condition) {
    // Returns false on timeout, so callers wrap it in ASSERT_TRUE.
    return testsupport::processUntil(condition, std::chrono::seconds(10));
}

class ProgrammeUpdaterGate : public ProgrammeUpdaterFixture {};

TEST_F(ProgrammeUpdaterGate, WithoutPlaylistsNothingIsReadWrittenOrPosted) {
    addProgrammes({{"bbc1", clock.addDays(-4), clock.addDays(-3)}});
    storeRecord(BackgroundTaskState::idle, clock.addDays(-1));
    const auto before = record();

    // With no playlist, the run stops before cleaning: it logs only the warning, and the old
    // programme stays.
    run(true, false);

    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "warning: skipping programme updater due to no playlists available"}));
    EXPECT_EQ(storedTitles().size(), 1u);
    EXPECT_EQ(record(), before);
    EXPECT_TRUE(center.added().empty());
    EXPECT_EQ(backend.server.requestCount(), 0u);
    EXPECT_FALSE(booking());
}

struct GateCase {
    const char* name;
    // The stored state, or none when the test leaves the record absent.
    std::optional<BackgroundTaskState> stored; // none: no record yet
    QDateTime lastRun;                         // of the stored record
    // Passed as the run's context flag. It is set in the cases named for launch or background and
    // clear in those named for the playlists screen.
    bool context;
    // Whether the expected log shows the run going on.
    bool goesOn;
};

class ProgrammeUpdaterGateTable : public ProgrammeUpdaterFixture,
                                  public ::testing::WithParamInterface<GateCase> {};

// The clock reads 10:00 on 14 May, central European summer time; the day began at 22:00 UTC.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgrammeUpdaterGateTable,
    ::testing::Values(
        GateCase{"NewRecordFromThePlaylistsScreen", std::nullopt, {}, false, true},
        GateCase{"NewRecordFromLaunchOrBackground", std::nullopt, {}, true, false},
        GateCase{"LastRunYesterdayAt2359Launch", BackgroundTaskState::idle, utc(2024, 5, 13, 21, 59), true,
                 true},
        GateCase{"LastRunYesterdayAt2359Screen", BackgroundTaskState::idle, utc(2024, 5, 13, 21, 59), false,
                 true},
        GateCase{"LastRunAtMidnightLaunch", BackgroundTaskState::idle, utc(2024, 5, 13, 22, 0), true, false},
        GateCase{"LastRunEarlierTodayScreen", BackgroundTaskState::idle, utc(2024, 5, 14, 6, 0), false,
                 false},
        GateCase{"LastRunEarlierTodayLaunch", BackgroundTaskState::idle, utc(2024, 5, 14, 6, 0), true, false},
        GateCase{"LeftRunningEarlierToday", BackgroundTaskState::running, utc(2024, 5, 14, 6, 0), false,
                 false},
        GateCase{"LeftRunningYesterday", BackgroundTaskState::running, utc(2024, 5, 13, 6, 0), true, true},
        GateCase{"FailedEarlierTodayLaunch", BackgroundTaskState::error, utc(2024, 5, 14, 6, 0), true, true},
        GateCase{"FailedEarlierTodayScreen", BackgroundTaskState::error, utc(2024, 5, 14, 6, 0), false, true},
        GateCase{"LastRunInTheFuture", BackgroundTaskState::idle, utc(2024, 5, 15, 9, 0), true, false},
        GateCase{"LastRunInTheFutureScreen", BackgroundTaskState::idle, utc(2024, 5, 15, 9, 0), false,
                 false}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST_P(ProgrammeUpdaterGateTable, DecidesWhetherTheRunGoesOn) {
    const auto& gate = GetParam();
    addPlaylist();
    if (gate.stored) {
        storeRecord(*gate.stored, gate.lastRun);
    }
    const auto before = record();

    run(false, gate.context);

    const auto logged = lines();
    // The cleaning line comes first, so the running line is the second entry.
    ASSERT_GE(logged.size(), 2u);
    if (gate.goesOn) {
        EXPECT_EQ(logged[1], "info: running programme updater");
        const auto after = record();
        ASSERT_TRUE(after);
        EXPECT_EQ(after->backgroundTaskState, BackgroundTaskState::idle);
        EXPECT_EQ(after->lastModifiedDate, recordDate(clock));
        EXPECT_TRUE(booking());
    } else {
        // With no record, the skip message reports the current clock as the last run.
        const auto lastRun = gate.stored ? gate.lastRun : clock;
        EXPECT_EQ(logged.back(), "info: skipping programme updater: too early (last_run=" +
                                     ProgrammeUpdater::describe(lastRun) + ")");
        EXPECT_EQ(record(), before);
        EXPECT_FALSE(booking());
    }
    // A record exists afterwards only if one was stored or the run went on; a skipped launch run
    // with no record creates none.
    EXPECT_EQ(recordCount(), gate.stored || gate.goesOn ? 1 : 0);
}

TEST_F(ProgrammeUpdaterGate, OneFetchADayWhateverStartsTheRuns) {
    const auto section = addPlaylist();
    addChannels(section, {"bbc1"});
    // The answer is held until release(), which keeps the first run in the middle of its fetch.
    backend.server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(200, "[]")));

    auto first = updater->run(true, false);
    ASSERT_TRUE(spinUntil([&] { return backend.server.requestCount() == 1; }));
    // Stored before the fetch, as running with its creation time.
    const auto during = record();
    ASSERT_TRUE(during);
    EXPECT_EQ(during->backgroundTaskState, BackgroundTaskState::running);
    EXPECT_EQ(during->lastModifiedDate, recordDate(clock));

    // The clock moves on before the held answer arrives, so the record's final time becomes 300 s
    // later than its creation time.
    clock = clock.addSecs(300);
    backend.server.release();
    testsupport::runTask(std::move(first));
    // The skip messages below cite this end time, not the creation time.
    const auto ended = clock;

    for (const bool context : {true, false}) {
        for (const bool notify : {true, false}) {
            // Cleared so that lines().back() belongs to this run.
            sink->clear();
            clock = clock.addSecs(3600);
            run(notify, context);
            EXPECT_EQ(lines().back(), "info: skipping programme updater: too early (last_run=" +
                                          ProgrammeUpdater::describe(ended) + ")");
        }
    }
    // Four later runs that day, covering every combination of flags, made no request.
    EXPECT_EQ(backend.server.requestCount(), 1u);

    // The next local day begins at 22:00 UTC.
    clock = utc(2024, 5, 14, 22, 0);
    backend.server.enqueue(ScriptedAnswer::json(200, "[]"));
    run(false, true);
    EXPECT_EQ(backend.server.requestCount(), 2u);
}

TEST_F(ProgrammeUpdaterGate, ARunStoppedByTheGateReturnsAtOnceWhileAnotherRuns) {
    const auto section = addPlaylist();
    addChannels(section, {"bbc1"});
    backend.server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(200, "[]")));

    auto first = updater->run(false, false);
    ASSERT_TRUE(spinUntil([&] { return backend.server.requestCount() == 1; }));
    // The shared runs object shows a run under way for as long as the first fetch is held.
    EXPECT_TRUE(runs.isRunning());

    // The launch task makes an updater of its own; the first run stored today's record.
    auto launch = makeUpdater();
    // This launch-context run on a second updater sees the record the first run created and skips.
    testsupport::runTask(launch->run(false, true));
    EXPECT_EQ(lines().back(), "info: skipping programme updater: too early (last_run=" +
                                  ProgrammeUpdater::describe(clock) + ")");
    // This screen run stops at the gate before posting anything, even with notify set.
    testsupport::runTask(updater->run(true, false));
    EXPECT_EQ(lines().back(), "info: skipping programme updater: too early (last_run=" +
                                  ProgrammeUpdater::describe(clock) + ")");

    backend.server.release();
    testsupport::runTask(std::move(first));
    EXPECT_FALSE(runs.isRunning());
    EXPECT_EQ(backend.server.requestCount(), 1u);
    // Every run here had notify clear or was stopped by the gate, so nothing was posted.
    EXPECT_TRUE(center.added().empty());

    // A failed run lets the next one in as well.
    clock = clock.addDays(1);
    backend.server.enqueue(ScriptedAnswer::json(500, "{}"));
    // The 500 answer fails the run, and the runs object is cleared afterwards.
    EXPECT_ANY_THROW(run(false, true));
    EXPECT_FALSE(runs.isRunning());
}

// The first launch run of a day is still fetching when a new playlist's processing ends and the
// playlists screen runs the update: that run passed the gate, so it waits and then fetches the names
// of that moment, the new playlist's among them.
TEST_F(ProgrammeUpdaterGate, APlaylistProcessedWhileARunFetchesGetsItsGuideTheSameDay) {
    // Yesterday's idle record lets the launch run through the gate.
    storeRecord(BackgroundTaskState::idle, utc(2024, 5, 13, 9, 0));
    addChannels(addPlaylist("Home"), {"bbc1"});
    backend.server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(
        200, guideAnswer({{"bbc1", utc(2024, 5, 14, 7, 30), utc(2024, 5, 14, 9, 0), "Breakfast"}}))));
    backend.server.enqueue(ScriptedAnswer::json(
        200, guideAnswer({{"news2", utc(2024, 5, 14, 7, 45), utc(2024, 5, 14, 9, 30), "Headlines"}})));

    auto launch = makeUpdater();
    auto first = launch->run(false, true);
    ASSERT_TRUE(spinUntil([&] { return backend.server.requestCount() == 1; }));

    addChannels(addPlaylist("Second"), {"news2"});
    auto second = updater->run(true, false);
    // True once the screen run has logged that it is waiting for the other run.
    const auto waiting = [&] {
        const auto logged = lines();
        return std::find(logged.begin(), logged.end(),
                         "info: programme updater waits for the run under way") != logged.end();
    };
    // Spins until the run either waits or finishes, so the next assertion can tell which happened.
    ASSERT_TRUE(spinUntil([&] { return waiting() || second.isReady(); }));
    ASSERT_TRUE(waiting()) << "the screen's run ended while the other was fetching";
    EXPECT_EQ(backend.server.requestCount(), 1u) << "no second fetch while the first is under way";

    backend.server.release();
    testsupport::runTask(std::move(first));
    testsupport::runTask(std::move(second));

    const auto bodies = requestBodies();
    ASSERT_EQ(bodies.size(), 2u);
    // The first request was built before the new playlist existed.
    EXPECT_EQ(bodies[0].at("channels").get<std::vector<std::string>>(), std::vector<std::string>{"bbc1"});
    const auto later = bodies[1].at("channels").get<std::vector<std::string>>();
    // The waiting run queries names only after the first run finishes, so the new channel is
    // included.
    EXPECT_NE(std::find(later.begin(), later.end(), "news2"), later.end());
    const auto current = read([now = recordDate(clock)](platform::sql::Database& connection) {
        // At 08:00 the 07:45–09:30 programme is current.
        return TVKDB::ProgrammeDao::current("news2", connection, now);
    });
    ASSERT_TRUE(current);
    EXPECT_EQ(current->title, "Headlines");
    EXPECT_EQ(recordCount(), 1);
    EXPECT_EQ(record()->backgroundTaskState, BackgroundTaskState::idle);
    EXPECT_EQ(center.added().size(), 2u) << "the screen's run posted its start and end";
    EXPECT_FALSE(runs.isRunning());
}

// One clean-up case: the name used as the test suffix, the clock, and the expected cut-off, which
// is two local calendar days earlier at the same local time.
struct CleanUpCase {
    const char* name;
    QDateTime now;
    QDateTime cutOff;
};

class ProgrammeUpdaterCleanUp : public ProgrammeUpdaterFixture,
                                public ::testing::WithParamInterface<CleanUpCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgrammeUpdaterCleanUp,
    ::testing::Values(CleanUpCase{"SummerTime", utc(2024, 5, 14, 8, 0), utc(2024, 5, 12, 8, 0)},
                      // Two calendar days back across the change to summer time are 49 hours.
                      CleanUpCase{"AcrossTheClockChange", utc(2024, 3, 31, 8, 0), utc(2024, 3, 29, 9, 0)},
                      // 01:00 on 1 March in a leap year gives 01:00 on 28 February.
                      CleanUpCase{"LeapYear", utc(2024, 3, 1, 0, 0), utc(2024, 2, 28, 0, 0)}),
    [](const ::testing::TestParamInfo<CleanUpCase>& info) { return std::string(info.param.name); });

TEST_P(ProgrammeUpdaterCleanUp, DeletesWhatEndedBeforeTheCutOffEvenWhenTheGateStopsTheRun) {
    const auto& cleanUp = GetParam();
    clock = cleanUp.now;
    addPlaylist();
    // A record from this moment makes the gate skip the launch-context run, yet the cleaning still
    // happens before that decision.
    storeRecord(BackgroundTaskState::idle, clock);
    // Three programmes end one second before the cut-off, exactly at it, and after it.
    addProgrammes(
        {{"bbc1", cleanUp.cutOff.addSecs(-3600), cleanUp.cutOff.addSecs(-1), "ended a moment before"},
         {"bbc1", cleanUp.cutOff.addSecs(-1), cleanUp.cutOff, "ends at the cut-off"},
         {"bbc1", cleanUp.cutOff, cleanUp.cutOff.addSecs(60), "ends after it"}});

    run(false, true);

    // Only a programme ending strictly before the cut-off is deleted; one ending exactly at the
    // cut-off is kept.
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"ends at the cut-off", "ends after it"}));
    EXPECT_EQ(lines().front(),
              "info: cleaning programmes older than " + ProgrammeUpdater::describe(cleanUp.cutOff));
}

} // namespace
