#include "app/ProgrammeUpdaterRuns.hpp"

#include <gtest/gtest.h>
#include <utility>

namespace {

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
    EXPECT_TRUE(ProgrammeUpdaterRuns(copy).begin());
}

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
    ASSERT_TRUE(held && replacement);
    *held = std::move(*replacement);
    EXPECT_FALSE(runs.isRunning());
    EXPECT_TRUE(others.isRunning());
    held.reset();
    EXPECT_FALSE(others.isRunning());
}

} // namespace
