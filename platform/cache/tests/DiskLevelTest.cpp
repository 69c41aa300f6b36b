/*
 * Tests DiskLevel in a fresh temporary folder per test. It covers folder creation with 0700
 * permissions, and entry files named by the key's SHA-256 hex with 0600 permissions and the write
 * time as their modification time. It checks how reads tell a missing file from garbage, a foreign
 * key and an unreadable path. Further cases cover removal, leftover temporary files, failed
 * writes, a folder removed while open, and trimming, which removes the oldest writes first but
 * spares the key just written.
 */
#include "platform/cache/DiskLevel.hpp"

#include "platform/cache/CacheError.hpp"
#include "platform/cache/Sha256.hpp"
#include "platform/cache/tests/ExpectError.hpp"
#include "platform/cache/tests/TempFolder.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace platform::cache {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::expectError;
using testing::TempFolder;
using TimePoint = Expiry::TimePoint;

unsigned permissions(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    // The 07777 mask drops the file-type bits and keeps the permission, setuid, setgid and sticky
    // bits, so results compare with plain modes such as 0700.
    return status.st_mode & 07777;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    // Names are sorted because directory iteration order is unspecified.
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string entryText(const std::string& key, std::size_t padding = 0) {
    // The value is `padding` copies of 'x', so entries whose keys have equal length and equal
    // padding encode to equal sizes.
    return DiskEntry{key, std::nullopt, std::string(padding, 'x')}.encode();
}

class DiskLevelTest : public ::testing::Test {
protected:
    TempFolder temp;
    // The folder sits under nested directories that do not exist yet, so the constructor must make
    // the parents too.
    DiskConfig config{"movie-info-storage", temp.path() / "home" / ".cache"};
    const TimePoint now = TimePoint(1'700'000'000s);
};

TEST_F(DiskLevelTest, MakesTheMissingFolderAndParentsOwnerOnly) {
    DiskLevel disk(config);
    EXPECT_EQ(disk.folder(), temp.path() / "home" / ".cache" / "movie-info-storage");
    EXPECT_TRUE(fs::is_directory(disk.folder()));
    EXPECT_EQ(permissions(disk.folder()), 0700u);
    // The parent directories made on the way are also owner-only.
    EXPECT_EQ(permissions(temp.path() / "home" / ".cache"), 0700u);
}

TEST_F(DiskLevelTest, KeepsAnExistingFolderAndItsEntries) {
    {
        DiskLevel disk(config);
        disk.write(entryText("a"), "a", now);
    }
    DiskLevel again(config);
    EXPECT_EQ(again.read("a").entry.key, "a");
}

TEST_F(DiskLevelTest, EntryFilesAreNamedByTheKeysHashAndOwnerOnly) {
    DiskLevel disk(config);
    // Despite the ".." and slashes, the file must land directly in the folder under the key's
    // hash.
    const std::string key = "../../escape/Zo\xc3\xab";
    const std::string text = entryText(key);
    EXPECT_EQ(disk.write(text, key, now), text.size());

    EXPECT_EQ(namesIn(disk.folder()), std::vector<std::string>{Sha256::hex(key)});
    EXPECT_EQ(disk.entryPath(key), disk.folder() / Sha256::hex(key));
    EXPECT_EQ(permissions(disk.entryPath(key)), 0600u);
    // The modification time is the `now` passed to write, not the wall clock.
    EXPECT_EQ(fs::last_write_time(disk.entryPath(key)), std::chrono::file_clock::from_sys(now));

    const DiskLevel::ReadEntry read = disk.read(key);
    EXPECT_EQ(read.entry.key, key);
    EXPECT_EQ(read.size, text.size());
}

TEST_F(DiskLevelTest, RefusesNamesThatAreNoPlainFolderName) {
    for (const std::string& name :
         std::vector<std::string>{"", ".", "..", "a/b", "../up", std::string("a\0b", 3)}) {
        DiskConfig bad = config;
        bad.name = name;
        expectError(CacheError::Kind::invalidConfiguration, [&] { DiskLevel disk(bad); });
    }
    // An empty directory is refused just like a bad name.
    DiskConfig noDirectory{"movie-info-storage", {}};
    expectError(CacheError::Kind::invalidConfiguration, [&] { DiskLevel disk(noDirectory); });
}

TEST_F(DiskLevelTest, FailsClearlyWhenTheFolderCannotBeMade) {
    // A regular file named "file" blocks both configurations: one as a parent of the folder, the
    // other as the folder itself.
    std::ofstream(temp.path() / "file") << "in the way";
    const DiskConfig blockedParent{"movie-info-storage", temp.path() / "file" / "cache"};
    const DiskConfig blockedFolder{"file", temp.path()};
    for (const DiskConfig& blocked : {blockedParent, blockedFolder}) {
        try {
            DiskLevel disk(blocked);
            ADD_FAILURE() << "made " << disk.folder();
        } catch (const CacheError& error) {
            EXPECT_EQ(error.kind(), CacheError::Kind::io);
            // The message must say what failed and name the blocking path.
            EXPECT_NE(std::string(error.what()).find("cannot create cache folder"), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find((temp.path() / "file").string()), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(DiskLevelTest, TellsMissingFromUnreadableAndForeignEntries) {
    DiskLevel disk(config);
    expectError(CacheError::Kind::notFound, [&] { disk.read("a"); });

    // Truncated JSON in the entry file gives undecodable, not notFound.
    std::ofstream(disk.entryPath("a")) << "{\"key\":";
    expectError(CacheError::Kind::undecodable, [&] { disk.read("a"); });

    // The file under "a"'s name holds "b": a collision or a file put there by hand.
    std::ofstream(disk.entryPath("a"), std::ios::trunc) << entryText("b");
    expectError(CacheError::Kind::keyMismatch, [&] { disk.read("a"); });

    fs::remove(disk.entryPath("a"));
    // A directory at the entry path cannot be read as a file, which is io rather than notFound.
    fs::create_directory(disk.entryPath("a"));
    expectError(CacheError::Kind::io, [&] { disk.read("a"); });
}

TEST_F(DiskLevelTest, ErrorMessagesNeverHoldTheKey) {
    DiskLevel disk(config);
    const std::string key = "secret-playlist-name";
    std::ofstream(disk.entryPath(key)) << "garbage";
    // Both garbage and a mismatched key are checked, since each takes its own error path in the
    // read.
    for (const std::string& stored : {std::string("garbage"), entryText("other")}) {
        std::ofstream(disk.entryPath(key), std::ios::trunc) << stored;
        try {
            disk.read(key);
            ADD_FAILURE();
        } catch (const CacheError& error) {
            EXPECT_EQ(std::string(error.what()).find(key), std::string::npos) << error.what();
        }
    }
}

TEST_F(DiskLevelTest, RemovalOfAMissingEntryIsNoError) {
    DiskLevel disk(config);
    disk.write(entryText("a"), "a", now);
    disk.remove("a");
    disk.remove("a");
    expectError(CacheError::Kind::notFound, [&] { disk.read("a"); });
}

TEST_F(DiskLevelTest, LeftoverTemporaryFilesAreNeitherEntriesNorCounted) {
    DiskLevel disk(config);
    const std::string text = entryText("a");
    disk.write(text, "a", now);
    // What a crash between creating and renaming a temporary file leaves behind.
    std::ofstream(disk.folder() / (".tmp-" + Sha256::hex("b") + "-Ab12Cd")) << text.substr(0, 5);

    // The temporary leftover neither counts toward the total size nor answers as key "b".
    EXPECT_EQ(disk.totalSize(), text.size());
    expectError(CacheError::Kind::notFound, [&] { disk.read("b"); });

    std::ofstream(disk.folder() / "notes.txt") << "not ours";
    // removeAll deletes entry files and temporary leftovers but leaves a file that matches neither
    // pattern.
    disk.removeAll();
    EXPECT_EQ(namesIn(disk.folder()), std::vector<std::string>{"notes.txt"});
}

TEST_F(DiskLevelTest, AFailedWriteLeavesNoTemporaryFile) {
    DiskLevel disk(config);
    // A non-empty folder where the entry file should go cannot be replaced by a rename.
    fs::create_directories(disk.entryPath("a") / "inside");
    expectError(CacheError::Kind::io, [&] { disk.write(entryText("a"), "a", now); });
    // Only the blocking directory remains, so the temporary file from the failed write was
    // removed.
    EXPECT_EQ(namesIn(disk.folder()), std::vector<std::string>{Sha256::hex("a")});
}

TEST_F(DiskLevelTest, RemakesTheFolderWhenItWasRemovedWhileOpen) {
    DiskLevel disk(config);
    // With the folder gone under an open level, a read still answers notFound, and the next write
    // remakes the folder as owner-only.
    fs::remove_all(disk.folder());
    expectError(CacheError::Kind::notFound, [&] { disk.read("a"); });
    disk.write(entryText("a"), "a", now);
    EXPECT_EQ(disk.read("a").entry.key, "a");
    EXPECT_EQ(permissions(disk.folder()), 0700u);
}

TEST_F(DiskLevelTest, TrimRemovesTheOldestWritesFirst) {
    DiskLevel disk(config);
    const std::string keys[] = {"k3", "k1", "k4", "k2"};
    // Keys are written out of time order, so trimming must go by write time rather than by write
    // order or name: k1 is oldest, then k2, k3 and k4.
    const TimePoint written[] = {now + 3s, now + 1s, now + 4s, now + 2s};
    std::size_t each = 0;
    for (std::size_t i = 0; i < 4; ++i)
        each = disk.write(entryText(keys[i], 100), keys[i], written[i]); // the same size for every key
    ASSERT_EQ(disk.totalSize(), 4 * each);

    // The total is 4 × each. Removing k1 leaves 3 × each, still over the limit; removing k2 leaves
    // 2 × each, which fits, so k3 stays.
    disk.trim(2 * each + 1, "k4");
    expectError(CacheError::Kind::notFound, [&] { disk.read("k1"); });
    expectError(CacheError::Kind::notFound, [&] { disk.read("k2"); });
    EXPECT_EQ(disk.read("k3").entry.key, "k3");
    EXPECT_EQ(disk.totalSize(), 2 * each);

    // A total equal to the limit counts as fitting.
    disk.trim(2 * each, "k4"); // fits: nothing goes
    EXPECT_EQ(disk.totalSize(), 2 * each);
}

TEST_F(DiskLevelTest, TrimKeepsTheEntryJustWrittenEvenWhenItAloneIsTooLarge) {
    DiskLevel disk(config);
    disk.write(entryText("old", 10), "old", now);
    disk.write(entryText("new", 1000), "new", now + 1s);
    // The old entry goes even though removing it alone cannot bring the total under 50, and the
    // new entry stays despite being larger than the limit.
    disk.trim(50, "new");
    expectError(CacheError::Kind::notFound, [&] { disk.read("old"); });
    EXPECT_EQ(disk.read("new").entry.key, "new");
}

} // namespace
} // namespace platform::cache
