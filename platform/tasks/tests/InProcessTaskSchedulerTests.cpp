/*
 * Tests InProcessTaskScheduler with a clock the fixture controls: each test moves the `now` field,
 * calls runDueTasks directly and counts the handler runs. Only the test without a date relies on
 * the real timer and event loop.
 */
#include "platform/tasks/InProcessTaskScheduler.hpp"
#include "platform/tests/support/ProcessUntil.hpp"

#include <QCoreApplication>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using namespace platform::tasks;

// QTimer and the event loop need an application object, and only one may exist, so it is created
// once and kept for the whole process.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "platform_tasks_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

class InProcessTaskSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { application(); }

    QDateTime now{QDate(2024, 3, 1), QTime(10, 0), QTimeZone::utc()};
    // The clock returns the fixture's now, read at each call, so assigning to now moves time for
    // the scheduler.
    InProcessTaskScheduler scheduler{[this] {
        return now;
    }};
    int runs = 0;

    BackgroundTaskScheduler::Handler countingHandler() {
        return [this]() -> QCoro::Task<> {
            ++runs;
            co_return;
        };
    }
};

TEST_F(InProcessTaskSchedulerTest, RunsARequestOnceAtItsEarliestBeginDate) {
    scheduler.registerTask("ProgrammeUpdater", countingHandler());
    const auto tomorrow = QDateTime(QDate(2024, 3, 2), QTime(0, 0), QTimeZone::utc());
    scheduler.submit({"ProgrammeUpdater", tomorrow});
    EXPECT_EQ(scheduler.nextWake(), tomorrow);

    // One second before the begin date, nothing runs.
    now = tomorrow.addSecs(-1);
    scheduler.runDueTasks();
    EXPECT_EQ(runs, 0);

    now = tomorrow;
    scheduler.runDueTasks();
    EXPECT_EQ(runs, 1);
    scheduler.runDueTasks();
    EXPECT_EQ(runs, 1) << "a request runs once";
    EXPECT_FALSE(scheduler.nextWake());
}

TEST_F(InProcessTaskSchedulerTest, ALaterSubmitReplacesThePendingRequest) {
    scheduler.registerTask("ProgrammeUpdater", countingHandler());
    scheduler.submit({"ProgrammeUpdater", now.addSecs(60)});
    scheduler.submit({"ProgrammeUpdater", now.addDays(1)});
    now = now.addSecs(120);
    scheduler.runDueTasks();
    EXPECT_EQ(runs, 0);
    // now.addSecs(-120) undoes the clock move, so the pending date is still the second submit's
    // date, one day after the start.
    EXPECT_EQ(scheduler.pendingRequest("ProgrammeUpdater")->earliestBeginDate, now.addSecs(-120).addDays(1));
}

TEST_F(InProcessTaskSchedulerTest, WithoutADateItRunsOnTheNextTurnOfTheEventLoop) {
    scheduler.registerTask("ProgrammeUpdater", countingHandler());
    scheduler.submit({"ProgrammeUpdater", QDateTime()});
    EXPECT_EQ(runs, 0) << "never from inside submit";
    // An invalid date counts as the epoch, so the timer fires with no wait and the handler runs
    // during this event processing.
    testsupport::processUntil([&] { return runs != 0; }); // only stops a broken test
    EXPECT_EQ(runs, 1);
}

TEST_F(InProcessTaskSchedulerTest, SubmittingAnUnregisteredTaskIsRefused) {
    try {
        scheduler.submit({"Unknown", now});
        FAIL() << "expected a refusal";
    } catch (const BackgroundTaskSchedulerError& error) {
        EXPECT_EQ(error.code(), BackgroundTaskSchedulerError::Code::notPermitted);
    }
    EXPECT_FALSE(scheduler.nextWake());
}

TEST_F(InProcessTaskSchedulerTest, CancelDropsThePendingRequest) {
    scheduler.registerTask("ProgrammeUpdater", countingHandler());
    scheduler.submit({"ProgrammeUpdater", now});
    scheduler.cancel("ProgrammeUpdater");
    scheduler.runDueTasks();
    EXPECT_EQ(runs, 0);
}

TEST_F(InProcessTaskSchedulerTest, AThrowingHandlerDoesNotStopLaterRuns) {
    scheduler.registerTask("Failing", []() -> QCoro::Task<> {
        throw std::runtime_error("boom");
        co_return;
    });
    scheduler.registerTask("ProgrammeUpdater", countingHandler());
    scheduler.submit({"Failing", now});
    scheduler.submit({"ProgrammeUpdater", now});
    // Both requests are due. The failing handler's exception is swallowed, so the other handler
    // still runs, whichever order the hash gives.
    scheduler.runDueTasks();
    EXPECT_EQ(runs, 1);
}

} // namespace
