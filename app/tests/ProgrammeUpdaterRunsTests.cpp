/*
 * Tests ProgrammeUpdaterRuns, a gate that lets one run go at a time. begin() gives an optional run
 * that is empty while another run holds the gate. next() gives a task that yields a run once the
 * gate is free. Ending a run hands the gate to waiting turns in the order they asked. Copies of
 * the gate share one state, and moving a run moves the duty to end it, so it ends exactly once.
 */
#include "app/ProgrammeUpdaterRuns.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace {

// Takes the gate by value, which works because copies share state. The id is recorded only once
// the awaited turn arrives. The turn ends when the coroutine finishes and destroys `run`, which
// lets the next waiter go.
QCoro::Task<> takeTurn(ProgrammeUpdaterRuns runs, std::vector<int>& order, int id) {
    // next() is called before awaiting, so the turn's place in line is taken as soon as the
    // coroutine starts. The empty `order` right after the two calls shows both turns are then
    // suspended and waiting.
    auto turn = runs.next();
    auto run = co_await std::move(turn);
    order.push_back(id);
}

TEST(ProgrammeUpdaterRuns, WaitingRunsTakeTheirTurnsInOrderOfArrival) {
    testsupport::application();
    ProgrammeUpdaterRuns runs;
    std::vector<int> order;
    auto first = runs.begin();
    ASSERT_TRUE(first);
    auto second = takeTurn(runs, order, 2);
    auto third = takeTurn(runs, order, 3);
    EXPECT_TRUE(order.empty());

    // Destroying the held run passes the gate straight to turn 2 instead of leaving it free.
    first.reset();
    EXPECT_TRUE(runs.isRunning()) << "handed over to the next waiting run";
    // Turns 2 and 3 are still queued, so begin() must refuse rather than jump ahead of them.
    EXPECT_FALSE(runs.begin()) << "a run starting now does not slip in before the waiting ones";
    // runTask drives each coroutine to completion, so the expected order 2, 3 follows from the
    // queue rather than from the order these lines run.
    testsupport::runTask(std::move(second));
    testsupport::runTask(std::move(third));
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    EXPECT_FALSE(runs.isRunning());

    // Nothing under way: the turn is there at once.
    testsupport::runTask(takeTurn(runs, order, 4));
    EXPECT_EQ(order.back(), 4);
    EXPECT_FALSE(runs.isRunning());
}

// `copy` is taken before any run starts and still sees the run begun through `runs`. A further
// copy cannot start a second run while that one is held.
TEST(ProgrammeUpdaterRuns, OneRunAtATimeAcrossCopies) {
    ProgrammeUpdaterRuns runs;
    const auto copy = runs;
    {
        auto run = runs.begin();
        ASSERT_TRUE(run);
        EXPECT_TRUE(copy.isRunning());
        auto other = ProgrammeUpdaterRuns(copy);
        EXPECT_FALSE(other.begin());
    }
    EXPECT_FALSE(runs.isRunning());
    // Once the scoped run is destroyed, the gate is free again for every copy.
    EXPECT_TRUE(ProgrammeUpdaterRuns(copy).begin());
}

// Two rules are checked. Moving out of a run and destroying the emptied source must not end the
// moved run. Assigning into a run ends the run it held before taking the new one.
TEST(ProgrammeUpdaterRuns, AMovedRunEndsOnce) {
    ProgrammeUpdaterRuns runs;
    auto first = runs.begin();
    ASSERT_TRUE(first);
    {
        auto moved = std::move(*first);
        first.reset();
        // The moved-from run ending must not end the run it handed over.
        EXPECT_TRUE(runs.isRunning());
    }
    EXPECT_FALSE(runs.isRunning());

    // Assigning over a run ends the one it held.
    ProgrammeUpdaterRuns others;
    auto held = runs.begin();
    auto replacement = others.begin();
    // `held` belongs to `runs` and `replacement` to `others`, so after the assignment only
    // `others` is still running.
    ASSERT_TRUE(held && replacement);
    *held = std::move(*replacement);
    EXPECT_FALSE(runs.isRunning());
    EXPECT_TRUE(others.isRunning());
    held.reset();
    EXPECT_FALSE(others.isRunning());
}

} // namespace
