/*
 * Tests ObjectCache with a Film model converted through nlohmann::json's to_json and from_json
 * hooks. Objects round-trip through memory and disk and are stored under an "object" member. Any
 * failure to convert a stored value, including the model's own exception, reads as undecodable
 * rather than as a miss. The fixture writes raw disk entries itself, naming each file by the
 * SHA-256 hex of its key, to plant values the cache would not write.
 */
#include "platform/cache/ObjectCache.hpp"

#include "platform/cache/CacheError.hpp"
#include "platform/cache/DiskEntry.hpp"
#include "platform/cache/Sha256.hpp"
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

struct Film {
    std::string title;
    int runtime = 0;
    std::optional<std::string> tagline;
    friend bool operator==(const Film&, const Film&) = default;
};

// Leaves "tagline" out when it is absent, so the stored JSON holds only the members that are set.
void to_json(json& out, const Film& film) {
    out = {{"title", film.title}, {"runtime", film.runtime}};
    if (film.tagline)
        out["tagline"] = *film.tagline;
}

// at() throws for a missing member, and get throws for a wrong type or null. Together with the
// negative-runtime check, these produce the failing cases below.
void from_json(const json& in, Film& film) {
    film.title = in.at("title").get<std::string>();
    film.runtime = in.at("runtime").get<int>();
    if (film.runtime < 0)
        throw std::invalid_argument("negative runtime"); // a model's own check on its content
    // A missing tagline becomes nullopt, matching to_json leaving it out.
    film.tagline = in.contains("tagline") ? std::optional(in.at("tagline").get<std::string>()) : std::nullopt;
}

class ObjectCacheTest : public ::testing::Test {
protected:
    ObjectCache<Film> open() { return ObjectCache<Film>(disk, {}, ExpiryPolicy::enforced, clock.function()); }

    fs::path entryPath(const std::string& key) const {
        // Matches the cache's file naming: a folder named after the config inside the temp folder,
        // holding a file named by the key's SHA-256 hex.
        return temp.path() / "movie-info-storage" / Sha256::hex(key);
    }

    // Puts an entry on disk as an earlier version of the app (or damage) could have left it.
    void writeStored(const std::string& key, const json& stored) {
        fs::create_directories(temp.path() / "movie-info-storage");
        // The entry records the key and no expiry; trunc replaces any entry left by an earlier
        // pass of a loop.
        std::ofstream(entryPath(key), std::ios::trunc) << DiskEntry{key, std::nullopt, stored}.encode();
    }

    TempFolder temp;
    ManualClock clock;
    DiskConfig disk{"movie-info-storage", temp.path()};
    const Film meridian{"Copper Meridian", 170, "A harbour-town heist saga"};
};

TEST_F(ObjectCacheTest, AValueIsReadBackFromMemoryAndAfterARestart) {
    ObjectCache<Film> cache = open();
    cache.setObject(meridian, "42", Expiry::never());
    EXPECT_EQ(cache.object("42"), meridian);
    EXPECT_EQ(open().object("42"), meridian);
    EXPECT_EQ(open().objectIfPresent("42"), meridian);
}

TEST_F(ObjectCacheTest, TheValueIsStoredUnderItsOnlyMemberObject) {
    ObjectCache<Film> cache = open();
    cache.setObject(Film{"Copper Meridian", 170, std::nullopt}, "42");
    // storage() gives the underlying JsonCache, whose entryPath names the file.
    std::ifstream in(cache.storage().entryPath("42"));
    const DiskEntry entry = DiskEntry::decode(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(entry.key, "42");
    EXPECT_EQ(entry.expiry, std::nullopt);
    // The absent tagline is left out of the stored object.
    EXPECT_EQ(entry.value, json({{"object", {{"title", "Copper Meridian"}, {"runtime", 170}}}}));
}

TEST_F(ObjectCacheTest, AMissingKeyIsAbsentAndOnlyThat) {
    ObjectCache<Film> cache = open();
    EXPECT_EQ(cache.objectIfPresent("42"), std::nullopt);
    expectError(CacheError::Kind::notFound, [&] { cache.object("42"); });
}

TEST_F(ObjectCacheTest, AValueThatNoLongerDecodesIsAnErrorNotAMiss) {
    const json stored[] = {
        json{{"object", {{"title", 5}, {"runtime", 170}}}}, // wrong type
        json{{"object", {{"runtime", 170}}}},               // required member missing
        json{{"object", {{"title", nullptr}, {"runtime", 170}}}},
        json{{"object", {{"title", "Copper Meridian"}, {"runtime", -1}}}}, // the model's own check
        json{{"film", {{"title", "Copper Meridian"}, {"runtime", 170}}}},  // no "object" member
        json::array(),
    };
    // Each pass writes a new file and then opens a new instance, so the read comes from disk
    // rather than from memory.
    for (const json& value : stored) {
        SCOPED_TRACE(value.dump());
        writeStored("42", value);
        ObjectCache<Film> cache = open();
        expectError(CacheError::Kind::undecodable, [&] { cache.object("42"); });
        expectError(CacheError::Kind::undecodable, [&] { cache.objectIfPresent("42"); });
    }
}

TEST_F(ObjectCacheTest, AnotherKeysEntryIsAnErrorNotAMiss) {
    writeStored("42", json{{"object", {{"title", "Copper Meridian"}, {"runtime", 170}}}});
    // Moving 42's file to 43's name leaves a valid entry that records key 42, so reading 43
    // reports keyMismatch.
    fs::rename(entryPath("42"), entryPath("43"));
    ObjectCache<Film> cache = open();
    expectError(CacheError::Kind::keyMismatch, [&] { cache.objectIfPresent("43"); });
}

TEST_F(ObjectCacheTest, AnUndecodableEntryCanBeRemovedAndFetchedAgain) {
    writeStored("42", json{{"object", {{"title", 5}}}});
    ObjectCache<Film> cache = open();
    expectError(CacheError::Kind::undecodable, [&] { cache.objectIfPresent("42"); });

    // removeObject clears the bad entry. The key then reads as absent and takes a new value that a
    // restart also sees.
    cache.removeObject("42");
    EXPECT_EQ(cache.objectIfPresent("42"), std::nullopt);
    cache.setObject(meridian, "42");
    EXPECT_EQ(cache.objectIfPresent("42"), meridian);
    EXPECT_EQ(open().objectIfPresent("42"), meridian);
}

TEST_F(ObjectCacheTest, AnExpiredValueIsAbsent) {
    ObjectCache<Film> cache = open();
    cache.setObject(meridian, "42", Expiry::after(24h));
    // Exactly 24 h later the date is reached, which already counts as expired in memory and on
    // disk.
    clock.advance(24h);
    EXPECT_EQ(cache.objectIfPresent("42"), std::nullopt);
    EXPECT_EQ(open().objectIfPresent("42"), std::nullopt);
}

TEST_F(ObjectCacheTest, RemoveAllEmptiesTheCache) {
    ObjectCache<Film> cache = open();
    cache.setObject(meridian, "42");
    cache.setObject(meridian, "43");
    // removeAll clears both levels, so neither the same instance nor a restarted one finds
    // anything.
    cache.removeAll();
    EXPECT_EQ(cache.objectIfPresent("42"), std::nullopt);
    EXPECT_EQ(open().objectIfPresent("43"), std::nullopt);
}

} // namespace
} // namespace platform::cache
