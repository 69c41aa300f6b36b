/*
 * Checks ChannelQueue's hand-off between threads. Batches leave in append order, and a bounded
 * queue holds back a producer without dropping any. finish wakes waiting consumers, and cancel
 * releases a blocked producer and refuses later batches. Recycled blocks come back from
 * reusableBlock.
 */
#include "parser/ChannelQueue.hpp"

#include "parser/tests/TestFiles.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace TVKParser {
namespace {

using testing::TemporaryFolder;

// The tests follow batches only by sequence, so each carries an empty channel list.
ChannelQueue::Batch batch(std::size_t sequence) {
    return {sequence, {}};
}

TEST(ChannelQueueTest, FirstInFirstOutThenNoneOnceFinishedAndDrained) {
    ChannelQueue queue;
    ASSERT_TRUE(queue.append(batch(0)));
    ASSERT_TRUE(queue.append(batch(1)));
    queue.finish();

    EXPECT_TRUE(queue.isFinished());
    EXPECT_EQ(queue.removeFirst()->sequence, 0U);
    EXPECT_EQ(queue.removeFirst()->sequence, 1U);
    EXPECT_EQ(queue.removeFirst(), std::nullopt);
}

TEST(ChannelQueueTest, AProducerFasterThanItsConsumerLosesNothing) {
    ChannelQueue queue(2);
    constexpr std::size_t count = 500;
    std::thread producer([&] {
        for (std::size_t i = 0; i < count; ++i) {
            queue.append(batch(i)); // waits whenever two batches are pending
        }
        queue.finish();
    });
    std::vector<std::size_t> seen;
    // The loop ends only when removeFirst returns none after finish, once every pending batch is
    // taken, so seen must hold all 500 in order.
    while (auto next = queue.removeFirst()) {
        seen.push_back(next->sequence);
    }
    producer.join();

    ASSERT_EQ(seen.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(seen[i], i);
    }
}

TEST(ChannelQueueTest, FinishWakesWaitingConsumers) {
    ChannelQueue queue;
    std::vector<std::thread> consumers;
    std::atomic<int> ended = 0;
    for (int i = 0; i < 4; ++i) {
        // Four consumers share one batch, so three or more never receive one and can leave
        // removeFirst only through finish; otherwise the joins below never return.
        consumers.emplace_back([&] {
            while (queue.removeFirst()) {
            }
            ++ended;
        });
    }
    queue.append(batch(0));
    queue.finish();
    for (auto& consumer : consumers) {
        consumer.join();
    }
    EXPECT_EQ(ended, 4);
}

TEST(ChannelQueueTest, CancelReleasesABlockedProducerAndEmptiesTheQueue) {
    ChannelQueue queue(1);
    ASSERT_TRUE(queue.append(batch(0)));
    std::atomic<bool> accepted = true;
    std::thread producer([&] { accepted = queue.append(batch(1)); }); // waits: the queue is full
    // append must return false whether cancel lands before the producer starts waiting or while it
    // waits; the later append on the cancelled queue checks the same rule.
    queue.cancel();
    producer.join();

    EXPECT_FALSE(accepted);
    EXPECT_TRUE(queue.isCancelled());
    EXPECT_EQ(queue.removeFirst(), std::nullopt);
    EXPECT_FALSE(queue.append(batch(2)));
}

TEST(ChannelQueueTest, RecycledBlocksAreHandedOutAgain) {
    TemporaryFolder folder;
    FileBlockReader reader(folder.write("x.m3u", "line\n"), 64);
    ChannelQueue queue;
    // The block is taken from the queue, filled by the reader, then recycled, so the next
    // reusableBlock call must hand back the same storage.
    FileBlockReader::Block block = queue.reusableBlock();
    ASSERT_TRUE(reader.next(block));
    const char* storage = block.view().data();
    queue.recycle(std::move(block));

    EXPECT_EQ(queue.reusableBlock().view().data(), storage);
    EXPECT_EQ(queue.reusableBlock().view().data(), nullptr); // none left: a new, empty block
}

} // namespace
} // namespace TVKParser
