/*
 * Exercises JsonCache end to end on a temporary folder with a manual clock. Values written go to
 * memory and to one file per key, reads fall back from memory to disk and keep disk hits in
 * memory, and errors are told apart by kind. Tests delete entry files to prove that a read came
 * from memory, or open a second instance to prove that it came from disk. Expiry is checked
 * against the manual clock, which each cache reads through the function handed to it.
 */
#include "platform/cache/JsonCache.hpp"

#include "platform/cache/CacheError.hpp"
#include "platform/cache/tests/ExpectError.hpp"
#include "platform/cache/tests/ManualClock.hpp"
#include "platform/cache/tests/TempFolder.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace platform::cache {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using testing::expectError;
using testing::ManualClock;
using testing::TempFolder;

// Lists the file names in a folder, used to check that nothing unexpected remains in it.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    return names;
}

class JsonCacheTest : public ::testing::Test {
protected:
    // Every instance shares the fixture's disk config and clock. The disk config is read when open
    // is called, so a test can change it and then open an instance with the new limits. The clock
    // must outlive each cache, which holds because the caches are locals of each test.
    JsonCache open(const MemoryConfig& memory = {}, ExpiryPolicy policy = ExpiryPolicy::enforced) {
        return JsonCache(disk, memory, policy, clock.function());
    }

    TempFolder temp;
    ManualClock clock;
    // Each cache makes its folder under temp/cache, named after the config's name, as
    // AMovedCacheKeepsWorking shows.
    DiskConfig disk{"tvshow-info-storage", temp.path() / "cache"};
    const json film = {{"object", {{"title", "Copper Meridian"}, {"runtime", 170}}}};
};

TEST_F(JsonCacheTest, AValueWrittenIsReadFromMemory) {
    JsonCache cache = open();
    cache.setValue(film, "C0FFEE00-0000-4000-8000-000000000001");
    // With the file gone, only memory can still answer.
    fs::remove(cache.entryPath("C0FFEE00-0000-4000-8000-000000000001"));
    EXPECT_EQ(cache.value("C0FFEE00-0000-4000-8000-000000000001"), film);
}

TEST_F(JsonCacheTest, AValueWrittenIsReadByANewInstanceAfterARestart) {
    open().setValue(film, "42");
    JsonCache restarted = open();
    EXPECT_EQ(restarted.value("42"), film);
    EXPECT_EQ(restarted.valueIfPresent("42"), film);
}

TEST_F(JsonCacheTest, ADiskHitIsKeptInMemory) {
    open().setValue(film, "42");
    JsonCache restarted = open();
    ASSERT_EQ(restarted.value("42"), film);
    // The first read loaded the entry from disk. With the file now gone, the second read can only
    // succeed from memory.
    fs::remove(restarted.entryPath("42"));
    EXPECT_EQ(restarted.value("42"), film);
}

TEST_F(JsonCacheTest, AWriteReplacesTheEntryInBothLevels) {
    JsonCache cache = open();
    cache.setValue(film, "42");
    cache.setValue(json{{"object", 2}}, "42");
    EXPECT_EQ(cache.value("42"), json({{"object", 2}}));
    EXPECT_EQ(open().value("42"), json({{"object", 2}}));
}

TEST_F(JsonCacheTest, TellsNotFoundFromUndecodableFromAnotherKeysEntry) {
    JsonCache writer = open();
    writer.setValue(film, "other");
    // A real file written for the key "other", used below to fake damaged or misplaced entries
    // under key 42's name.
    const std::string otherEntry = [&] {
        std::ifstream in(writer.entryPath("other"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();

    struct Case {
        const char* what;
        std::optional<std::string> file; // content under the key's file name; absent: no file
        CacheError::Kind kind;
    };
    // Only notFound turns into nullopt from valueIfPresent; undecodable and keyMismatch still
    // throw there. Copying the other key's file under 42's path gives a decodable entry whose
    // recorded key differs, which reads as keyMismatch.
    const Case cases[] = {
        {"no file", std::nullopt, CacheError::Kind::notFound},
        {"empty file", "", CacheError::Kind::undecodable},
        {"cut short", otherEntry.substr(0, otherEntry.size() - 3), CacheError::Kind::undecodable},
        {"no JSON", "\x89PNG", CacheError::Kind::undecodable},
        {"another key inside", otherEntry, CacheError::Kind::keyMismatch},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A new instance per case has empty memory, so each read goes to the file the case left.
        // The remove clears the previous case's file.
        JsonCache cache = open();
        fs::remove(cache.entryPath("42"));
        if (test.file)
            std::ofstream(cache.entryPath("42")) << *test.file;

        expectError(test.kind, [&] { cache.value("42"); });
        if (test.kind == CacheError::Kind::notFound)
            EXPECT_EQ(cache.valueIfPresent("42"), std::nullopt);
        else
            expectError(test.kind, [&] { cache.valueIfPresent("42"); });
    }
}

TEST_F(JsonCacheTest, ReadingAnUndecodableEntryLeavesItForTheCallerToRemove) {
    JsonCache cache = open();
    // Writes non-JSON under the key's file name. The folder exists because constructing the cache
    // makes it.
    std::ofstream(cache.entryPath("42")) << "garbage";
    expectError(CacheError::Kind::undecodable, [&] { cache.value("42"); });
    // A second read gives the same error, so a failed read does not delete the entry.
    expectError(CacheError::Kind::undecodable, [&] { cache.value("42"); });

    // Removal works on an undecodable entry. After it the key is a plain miss and can be written
    // again.
    cache.remove("42");
    EXPECT_FALSE(fs::exists(cache.entryPath("42")));
    EXPECT_EQ(cache.valueIfPresent("42"), std::nullopt);
    cache.setValue(film, "42");
    EXPECT_EQ(open().value("42"), film);
}

TEST_F(JsonCacheTest, RemoveClearsBothLevels) {
    JsonCache cache = open();
    cache.setValue(film, "42");
    cache.setValue(film, "43");
    cache.remove("42");
    // Removing a key that is already gone does not throw.
    cache.remove("42");
    expectError(CacheError::Kind::notFound, [&] { cache.value("42"); });
    expectError(CacheError::Kind::notFound, [&] { open().value("42"); });
    EXPECT_EQ(cache.value("43"), film);

    cache.removeAll();
    expectError(CacheError::Kind::notFound, [&] { cache.value("43"); });
    // removeAll leaves no files in the cache's folder.
    EXPECT_TRUE(namesIn(cache.folder()).empty());
}

TEST_F(JsonCacheTest, AnEntryThatNeverExpiresIsServedForEver) {
    JsonCache cache = open();
    cache.setValue(film, "42", Expiry::never());
    // A century passes on the manual clock; an entry with no date stays.
    clock.advance(100 * 365 * 24h);
    EXPECT_EQ(cache.value("42"), film);
    EXPECT_EQ(open().value("42"), film);
}

TEST_F(JsonCacheTest, APastDateReadsAsNotFoundAndRemovesTheEntry) {
    JsonCache cache = open();
    // The date is already past at the write, so the first read finds it expired, reports notFound
    // and deletes the file.
    cache.setValue(film, "42", Expiry::date(clock.now() - 1s));
    expectError(CacheError::Kind::notFound, [&] { cache.value("42"); });
    EXPECT_FALSE(fs::exists(cache.entryPath("42")));
}

TEST_F(JsonCacheTest, AnEntryIsServedUntilItsDateInEitherLevel) {
    JsonCache cache = open();
    cache.setValue(film, "42", Expiry::date(clock.now() + 14 * 24h));
    // One millisecond before the date, both memory and a new instance's disk read still serve the
    // value.
    clock.advance(14 * 24h - 1ms);
    EXPECT_EQ(cache.value("42"), film);
    EXPECT_EQ(open().value("42"), film);

    // At exactly the date the entry counts as expired, and the read also deletes its file.
    clock.advance(1ms);
    EXPECT_EQ(cache.valueIfPresent("42"), std::nullopt);
    EXPECT_FALSE(fs::exists(cache.entryPath("42")));
}

TEST_F(JsonCacheTest, AnExpiredEntryFoundByANewInstanceIsRemoved) {
    // The span becomes a date at the write, 1 h later. Two hours on, a new instance finds that
    // date past and removes the file.
    open().setValue(film, "42", Expiry::after(1h));
    clock.advance(2h);
    JsonCache restarted = open();
    expectError(CacheError::Kind::notFound, [&] { restarted.value("42"); });
    EXPECT_FALSE(fs::exists(restarted.entryPath("42")));
}

TEST_F(JsonCacheTest, KeepExpiredServesEntriesWhateverTheirDate) {
    // Under keepExpired the value is served a day after its date, from memory and from disk, and
    // the file stays in place.
    JsonCache cache = open({}, ExpiryPolicy::keepExpired);
    cache.setValue(film, "ext", Expiry::date(clock.now() + 14 * 24h));
    clock.advance(15 * 24h);
    EXPECT_EQ(cache.value("ext"), film);
    EXPECT_EQ(open({}, ExpiryPolicy::keepExpired).value("ext"), film);
    EXPECT_TRUE(fs::exists(cache.entryPath("ext")));
}

TEST_F(JsonCacheTest, AStoredValueComesWithItsExpiryDateFromEitherLevel) {
    const auto date = clock.now() + 14 * 24h;
    JsonCache cache = open({}, ExpiryPolicy::keepExpired);
    cache.setValue(film, "refused", Expiry::date(date));
    cache.setValue(film, "kept");
    clock.advance(15 * 24h);
    // The first pass reads from the instance that wrote, and so from memory. The second pass,
    // given a null pointer, reads from a freshly opened instance, and so from disk.
    for (JsonCache* reader : {&cache, static_cast<JsonCache*>(nullptr)}) {
        JsonCache restarted = open({}, ExpiryPolicy::keepExpired);
        JsonCache& source = reader ? *reader : restarted; // memory, then disk
        const auto refused = source.storedValueIfPresent("refused");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->value, film);
        ASSERT_TRUE(refused->expiry);
        // The stored date is the write's date cut to milliseconds. It is reported as is, although
        // it is a day past, because the policy is keepExpired.
        EXPECT_EQ(*refused->expiry, std::chrono::time_point_cast<std::chrono::milliseconds>(date));
        const auto kept = source.storedValueIfPresent("kept");
        ASSERT_TRUE(kept);
        // A write without its own expiry, under this fixture's disk config, stores no date.
        EXPECT_FALSE(kept->expiry);
        EXPECT_FALSE(source.storedValueIfPresent("missing"));
    }
}

TEST_F(JsonCacheTest, EachLevelGivesItsOwnExpiryToWritesWithoutOne) {
    // Memory forgets after 10 s, disk never: after 10 s the read goes to disk, where another
    // instance has written a newer value meanwhile.
    JsonCache cache = open({.expiry = Expiry::after(10s)});
    cache.setValue(json{{"object", 1}}, "42");
    open().setValue(json{{"object", 2}}, "42");
    clock.advance(9s);
    EXPECT_EQ(cache.value("42"), json({{"object", 1}}));
    clock.advance(1s);
    // At 10 s the memory copy's span has run out, so the read goes to disk and gets the newer
    // value 2.
    EXPECT_EQ(cache.value("42"), json({{"object", 2}}));

    // Instances opened after this give disk writes that lack their own expiry a 5 s span, so at 5
    // s the entry is expired.
    disk.expiry = Expiry::after(5s);
    open().setValue(film, "43");
    clock.advance(5s);
    expectError(CacheError::Kind::notFound, [&] { open().value("43"); });
}

TEST_F(JsonCacheTest, AWritesOwnExpiryOverridesBothLevels) {
    disk.expiry = Expiry::after(1s);
    JsonCache cache = open({.expiry = Expiry::after(1s)});
    // The write's own never overrides both 1 s defaults, so an hour later memory and disk both
    // serve the value.
    cache.setValue(film, "42", Expiry::never());
    clock.advance(1h);
    EXPECT_EQ(cache.value("42"), film);
    EXPECT_EQ(open().value("42"), film);
}

TEST_F(JsonCacheTest, TheMemoryCountLimitLeavesOlderEntriesOnDisk) {
    JsonCache cache = open({.countLimit = 1});
    cache.setValue(film, "a");
    cache.setValue(film, "b");
    // With both files gone, only memory can answer. "a" was evicted when "b" was written, so it is
    // missing, while "b" is still served.
    fs::remove(cache.entryPath("a"));
    fs::remove(cache.entryPath("b"));
    EXPECT_EQ(cache.valueIfPresent("a"), std::nullopt);
    EXPECT_EQ(cache.value("b"), film);
}

TEST_F(JsonCacheTest, TheDiskSizeLimitDropsTheOldestWrites) {
    JsonCache cache = open();
    cache.setValue(film, "a");
    const auto each = fs::file_size(cache.entryPath("a")); // keys of one length give files of one size
    // This leaves room for exactly two entries, so writing "c" after "a" and "b" goes over the
    // limit. Advancing the clock between writes gives each one a distinct time, which makes "a"
    // the oldest and the one dropped.
    disk.maxSize = 2 * each;
    JsonCache limited = open();
    clock.advance(1s);
    limited.setValue(film, "b");
    clock.advance(1s);
    limited.setValue(film, "c");
    EXPECT_FALSE(fs::exists(limited.entryPath("a")));
    EXPECT_TRUE(fs::exists(limited.entryPath("b")));
    EXPECT_TRUE(fs::exists(limited.entryPath("c")));
}

TEST_F(JsonCacheTest, AFailedWriteKeepsTheValueBeforeIt) {
    JsonCache cache = open();
    cache.setValue(json{{"object", 1}}, "42");
    // Nothing can replace a non-empty folder at the entry's place.
    fs::remove(cache.entryPath("42"));
    fs::create_directories(cache.entryPath("42") / "inside");

    // The write fails with io, and memory must still hold 1 afterwards.
    expectError(CacheError::Kind::io, [&] { cache.setValue(json{{"object", 2}}, "42"); });
    EXPECT_EQ(cache.value("42"), json({{"object", 1}}));
    // The one name counted is the blocking folder itself.
    EXPECT_EQ(namesIn(cache.folder()).size(), 1u); // no temporary file left
}

TEST_F(JsonCacheTest, ConstructionFailsWhenTheFolderCannotBeMade) {
    // A plain file at the parent path makes creating the cache folder fail, so construction throws
    // io.
    std::ofstream(temp.path() / "cache") << "a file where the cache folder should be";
    expectError(CacheError::Kind::io, [&] { open(); });
}

TEST_F(JsonCacheTest, AMovedCacheKeepsWorking) {
    JsonCache first = open();
    first.setValue(film, "42");
    // The moved-to instance keeps the moved-from instance's entries, name and folder path.
    JsonCache second = std::move(first);
    EXPECT_EQ(second.value("42"), film);
    EXPECT_EQ(second.name(), "tvshow-info-storage");
    EXPECT_EQ(second.folder(), temp.path() / "cache" / "tvshow-info-storage");
}

} // namespace
} // namespace platform::cache
