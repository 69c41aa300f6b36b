/*
 * Runs several threads against JsonCache instances that share one disk folder, and checks that
 * readers see only whole entries and that memory and disk end up agreeing. In the first test,
 * writers and readers use separate instances so that the readers must go to the files. The other
 * tests share one instance and afterwards compare its memory with a fresh instance, which can only
 * read the disk. Threads are always joined before any comparison, so the checks see a settled
 * state.
 */
#include "platform/cache/CacheError.hpp"
#include "platform/cache/JsonCache.hpp"
#include "platform/cache/tests/TempFolder.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <thread>
#include <vector>

namespace platform::cache {
namespace {

using nlohmann::json;
using testing::TempFolder;

// A value large enough that a write in place could be caught half done, and whose parts must agree.
json payload(int writer, int sequence) {
    // The text is 64 KiB of one letter chosen by the writer, for example 'c' for writer 2. A read
    // that mixes two writes or stops early shows up as a wrong length or a wrong letter.
    return {{"writer", writer},
            {"sequence", sequence},
            {"text", std::string(64 * 1024, static_cast<char>('a' + writer))}};
}

// Requires the full length and only the writer's letter. at() throws on a missing member, and the
// reader loop counts that as a bad read.
bool isWhole(const json& value) {
    const int writer = value.at("writer").get<int>();
    const std::string text = value.at("text").get<std::string>();
    return text.size() == 64 * 1024 &&
           text.find_first_not_of(static_cast<char>('a' + writer)) == std::string::npos;
}

class JsonCacheConcurrencyTest : public ::testing::Test {
protected:
    TempFolder temp;
    DiskConfig disk{"movie-credits-storage", temp.path()};
};

TEST_F(JsonCacheConcurrencyTest, ReadersNeverSeeAPartialEntryWhileWritersReplaceIt) {
    JsonCache writers(disk);
    // Every entry costs more than 1 byte, so this instance keeps nothing in memory and reads the disk.
    JsonCache readers(disk, {.totalCostLimit = 1});

    constexpr int writerCount = 3;
    constexpr int writesEach = 40;
    // Readers poll until this reaches zero, so they run just as long as some writer is still
    // working.
    std::atomic<int> writersLeft = writerCount;
    std::atomic<int> wholeReads = 0;
    std::atomic<int> badReads = 0;

    std::vector<std::thread> threads;
    for (int w = 0; w < writerCount; ++w) {
        threads.emplace_back([&, w] {
            for (int s = 0; s < writesEach; ++s)
                writers.setValue(payload(w, s), "shared");
            --writersLeft;
        });
    }
    for (int r = 0; r < 3; ++r) {
        threads.emplace_back([&] {
            while (writersLeft > 0) {
                try {
                    // An absent value is allowed, since readers may start before the first write
                    // lands. Any exception, such as a decode failure, counts as bad.
                    if (const auto value = readers.valueIfPresent("shared"))
                        (isWhole(*value) ? wholeReads : badReads)++;
                } catch (const std::exception&) {
                    ++badReads;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(badReads, 0);
    // Once the writers are done, both the disk-only instance and the writers' own instance must
    // hold a whole value.
    EXPECT_TRUE(isWhole(readers.value("shared")));
    EXPECT_TRUE(isWhole(writers.value("shared")));
}

TEST_F(JsonCacheConcurrencyTest, ThreadsOnOneInstanceLeaveMemoryAndDiskAgreeing) {
    JsonCache cache(disk);
    constexpr int threadCount = 4;
    constexpr int rounds = 200;
    const std::vector<std::string> keys = {"1", "2", "3"};

    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < rounds; ++i) {
                // Thread t starts at key index t, so threads touch different keys in the same
                // round; for example, t=1 and i=4 pick keys[2].
                const std::string& key = keys[static_cast<std::size_t>(i + t) % keys.size()];
                // Half of the steps write (remainders 2 and 3), a quarter remove and a quarter
                // read; for example, t=2 and i=1 give 9 % 4 = 1, a read.
                switch ((i * 7 + t) % 4) {
                case 0:
                    cache.remove(key);
                    break;
                case 1:
                    (void)cache.valueIfPresent(key);
                    break;
                default:
                    cache.setValue(json{{"object", {{"thread", t}, {"round", i}}}}, key);
                    break;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // A new instance starts with empty memory, so it sees only what reached the disk. The shared
    // instance must report the same for each key, present or absent.
    JsonCache fresh(disk);
    for (const std::string& key : keys)
        EXPECT_EQ(cache.valueIfPresent(key), fresh.valueIfPresent(key)) << "key " << key;
}

TEST_F(JsonCacheConcurrencyTest, RacingWritesOfOneKeyLeaveMemoryAndDiskAgreeing) {
    JsonCache cache(disk);
    // Many short races, each checked once both writers are done: the last write must have reached
    // both levels, whichever thread made it.
    for (int round = 0; round < 300; ++round) {
        // The latch releases all three threads at once so that their calls overlap. It is made
        // anew each round because a latch cannot be reset.
        std::latch start(3);
        auto write = [&](int writer) {
            start.arrive_and_wait();
            // Every third round, writer 2 removes instead of writing, so a removal also races the
            // two writes.
            if (writer == 2 && round % 3 == 0)
                cache.remove("key");
            else
                cache.setValue(json{{"object", {{"writer", writer}, {"round", round}}}}, "key");
        };
        std::thread first(write, 0);
        std::thread second(write, 1);
        std::thread third(write, 2);
        first.join();
        second.join();
        third.join();

        const auto inMemory = cache.valueIfPresent("key");
        // A temporary instance has nothing in memory, so this gives the disk's view of the key.
        const auto onDisk = JsonCache(disk).valueIfPresent("key");
        ASSERT_EQ(inMemory, onDisk) << "round " << round;
    }
}

TEST_F(JsonCacheConcurrencyTest, ThreadsWritingTheirOwnKeysLoseNothing) {
    // With room for only 8 of the 200 keys in memory, entries are evicted while other threads
    // still read them, so reads also go through the disk.
    JsonCache cache(disk, {.countLimit = 8});
    constexpr int threadCount = 4;
    constexpr int keysEach = 50;

    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < keysEach; ++i) {
                const std::string key = std::to_string(t) + "-" + std::to_string(i);
                cache.setValue(json{{"object", i}}, key);
                EXPECT_EQ(cache.value(key), json({{"object", i}}));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // Every key written must be on disk, whatever memory evicted.
    JsonCache fresh(disk);
    for (int t = 0; t < threadCount; ++t) {
        for (int i = 0; i < keysEach; ++i)
            EXPECT_EQ(fresh.value(std::to_string(t) + "-" + std::to_string(i)), json({{"object", i}}));
    }
}

} // namespace
} // namespace platform::cache
