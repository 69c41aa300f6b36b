/*
 * Checks the gate's ordering rules. Accesses arriving after a barrier is scheduled wait until that
 * barrier ends. A barrier waits for reads already running, and barriers run in the order they were
 * scheduled. The helpers poll waitingCount instead of sleeping, so the tests rely on no timing.
 */
#include "platform/sql/AccessGate.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::sql {
namespace {

// Waits, without any timing assumption, until the gate reports `count` blocked accesses.
void waitForWaiting(AccessGate& gate, std::uint64_t count) {
    while (gate.waitingCount() < count)
        std::this_thread::yield();
}

TEST(AccessGate, AccessesArrivingAfterABarrierWaitForIt) {
    AccessGate gate;
    std::mutex mutex;
    std::vector<std::string> events;
    auto record = [&](std::string event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
    };

    // Scheduled before either thread starts, so both enter calls must block.
    auto ticket = gate.scheduleBarrier();
    std::thread reader([&] {
        gate.enter(true);
        record("read");
        gate.leave(true);
    });
    std::thread writer([&] {
        gate.enter(false);
        record("write");
        gate.leave(false);
    });
    // Once both are blocked, the barrier is certain to run before them.
    waitForWaiting(gate, 2);

    gate.beginBarrier(ticket);
    record("barrier");
    gate.endBarrier();
    reader.join();
    writer.join();

    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events.front(), "barrier");
}

TEST(AccessGate, BarrierWaitsForRunningReadsAndBarriersRunInOrder) {
    AccessGate gate;
    std::atomic<int> step{0};
    gate.enter(true); // a read already running

    auto first = gate.scheduleBarrier();
    auto second = gate.scheduleBarrier();
    // Started before the first barrier's thread, so only the tickets can order them.
    std::thread secondBarrier([&] {
        gate.beginBarrier(second);
        EXPECT_EQ(step.exchange(2), 1) << "the second barrier ran before the first";
        gate.endBarrier();
    });
    std::thread firstBarrier([&] {
        gate.beginBarrier(first);
        EXPECT_EQ(step.exchange(1), -1) << "the barrier ran while a read was running";
        gate.endBarrier();
    });

    // Set just before the read leaves: a barrier that ran during the read would have seen 0
    // instead.
    step = -1;
    gate.leave(true);
    firstBarrier.join();
    secondBarrier.join();
    EXPECT_EQ(step.load(), 2);

    gate.enter(false); // nothing scheduled any more: no wait
    gate.leave(false);
}

} // namespace
} // namespace platform::sql
