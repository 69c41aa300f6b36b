/*
 * Checks MemoryLevel's limits. A count or cost limit of zero means no limit, and the least
 * recently used entry is evicted first. Reads through find and replacing inserts both count as
 * use. Costs are summed over the kept entries and corrected when an entry is replaced or erased.
 */
#include "platform/cache/MemoryLevel.hpp"

#include <gtest/gtest.h>

namespace platform::cache {
namespace {

// Builds an entry with no expiry and the given cost, 1 by default.
MemoryLevel::Entry entry(int value, std::size_t cost = 1) {
    return {value, std::nullopt, cost};
}

TEST(MemoryLevel, NoLimitsKeepEverything) {
    // 1000 entries of cost 1000 each add up to 1'000'000, with nothing evicted.
    MemoryLevel memory(0, 0);
    for (int i = 0; i < 1000; ++i)
        memory.insert(std::to_string(i), entry(i, 1000));
    EXPECT_EQ(memory.count(), 1000u);
    EXPECT_EQ(memory.totalCost(), 1'000'000u);
    EXPECT_EQ(memory.find("0")->value, 0);
}

TEST(MemoryLevel, CountLimitEvictsTheLeastRecentlyUsed) {
    MemoryLevel memory(2, 0);
    memory.insert("a", entry(1));
    memory.insert("b", entry(2));
    ASSERT_TRUE(memory.find("a")); // "b" is now the least recently used
    memory.insert("c", entry(3));
    EXPECT_TRUE(memory.contains("a"));
    EXPECT_FALSE(memory.contains("b"));
    EXPECT_TRUE(memory.contains("c"));
    EXPECT_EQ(memory.count(), 2u);
}

TEST(MemoryLevel, CostLimitEvictsUntilTheTotalFits) {
    MemoryLevel memory(0, 10);
    memory.insert("a", entry(1, 4));
    memory.insert("b", entry(2, 4));
    memory.insert("c", entry(3, 5)); // 13 > 10: "a" goes, 9 is left
    EXPECT_FALSE(memory.contains("a"));
    EXPECT_TRUE(memory.contains("b"));
    EXPECT_TRUE(memory.contains("c"));
    EXPECT_EQ(memory.totalCost(), 9u);
}

TEST(MemoryLevel, AnEntryCostlierThanTheLimitIsNotKept) {
    MemoryLevel memory(0, 10);
    memory.insert("a", entry(1, 3));
    // Cost 11 alone exceeds the limit of 10. The earlier "a" is evicted and "big" is not kept
    // either, leaving nothing.
    memory.insert("big", entry(2, 11));
    EXPECT_EQ(memory.count(), 0u);
    EXPECT_EQ(memory.totalCost(), 0u);
}

TEST(MemoryLevel, ReplacingAnEntryUpdatesItsCost) {
    MemoryLevel memory(0, 0);
    memory.insert("a", entry(1, 7));
    memory.insert("a", entry(2, 3));
    EXPECT_EQ(memory.count(), 1u);
    EXPECT_EQ(memory.totalCost(), 3u);
    EXPECT_EQ(memory.find("a")->value, 2);

    memory.erase("a");
    // Erasing a missing key is allowed and leaves the total at 0.
    memory.erase("a");
    EXPECT_EQ(memory.totalCost(), 0u);
    EXPECT_FALSE(memory.find("a"));
}

TEST(MemoryLevel, ReplacingMakesTheEntryMostRecentlyUsed) {
    MemoryLevel memory(2, 0);
    memory.insert("a", entry(1));
    memory.insert("b", entry(2));
    // Replacing "a" moves it ahead of "b", so inserting "c" pushes out "b".
    memory.insert("a", entry(3));
    memory.insert("c", entry(4));
    EXPECT_TRUE(memory.contains("a"));
    EXPECT_FALSE(memory.contains("b"));
}

} // namespace
} // namespace platform::cache
