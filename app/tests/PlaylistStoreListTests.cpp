/*
 * Tests the store's playlist list, lock toggling and deletion, using records written straight into
 * the database or added through the served playlist. getPlaylists is checked for lock flags,
 * hidden passwords, and channel counts given only to playlists in state none. lockUnlock is
 * checked for the lock rows it writes and the list it returns, and deletePlaylist for what it
 * removes and what it leaves.
 */
#include "PlaylistStoreFixture.hpp"
#include "database/LockedItemDao.hpp"

namespace playliststoretests {
namespace {

class PlaylistStoreListTest : public PlaylistStoreFixture {
protected:
    std::int64_t lockRows(const Playlist& playlist) const {
        return database.read([&](platform::sql::Database& c) {
            // Lock rows are found by the playlist's entity URN, not by its id.
            return c.fetchInt("SELECT COUNT(*) FROM DbLockedItem WHERE EntityUrn = ?", {playlist.entityUrn()})
                .value_or(-1);
        });
    }

    Playlist storedOnly(const QString& name, State state) {
        auto playlist = newPlaylist(name, QStringLiteral("http://h/") + name + QStringLiteral(".m3u"));
        playlist.state = state;
        // Inserted directly, so the playlist has no sections or channels and has never passed
        // through the store.
        database.write([&](platform::sql::Database& c) { platform::sql::insert(c, playlist.toDao()); });
        playlist.isLocked = false;
        return playlist;
    }
};

TEST_F(PlaylistStoreListTest, ListsEveryPlaylistWithLockAndCountsOnlyWhenDone) {
    servePlaylist(smallPlaylist());
    const auto done = addServed("Done");
    auto failed = storedOnly("Failed", State::error);
    auto downloading = storedOnly("Downloading", State::downloading);
    // The given isLocked is false, so this call locks the failed playlist; the empty list leaves
    // nothing to patch.
    runTask(store.lockUnlock(failed, {}));
    // Channels under a playlist that is not done are not counted.
    database.write([&](platform::sql::Database& c) {
        // A section and a channel under the failed playlist, to show that its count stays empty
        // rather than becoming 1.
        c.execute("INSERT INTO DbSection(Id,Name,[Order],PlaylistId) VALUES ('s-failed','S',0,?)",
                  {RecordConversion::uuid(failed.id)});
        c.execute("INSERT INTO "
                  "DbChannel(Id,IndexableName,Url,Name,NameRaw,[Order],IsFavourite,SectionId,ChannelType)\n"
                  "VALUES ('c-failed','ext','http://x/1.ts','X','X',0,0,'s-failed',0)");
    });

    const auto playlists = runTask(store.getPlaylists());
    ASSERT_EQ(playlists.size(), 3u);
    for (const auto& playlist : playlists) {
        EXPECT_FALSE(playlist.password.has_value());
        if (playlist.id == done.id) {
            EXPECT_EQ(playlist.numberOfChannels, 5);
            EXPECT_FALSE(playlist.isLocked);
        } else if (playlist.id == failed.id) {
            // A playlist that is not done gets no count at all, even with a channel under it.
            EXPECT_FALSE(playlist.numberOfChannels.has_value());
            EXPECT_TRUE(playlist.isLocked);
            EXPECT_EQ(playlist.state, State::error);
        } else {
            EXPECT_EQ(playlist.id, downloading.id);
            EXPECT_FALSE(playlist.numberOfChannels.has_value());
        }
    }
}

TEST_F(PlaylistStoreListTest, ADonePlaylistWithoutChannelsCountsZero) {
    const auto empty = storedOnly("Empty", State::none);
    const auto playlists = runTask(store.getPlaylists());
    ASSERT_EQ(playlists.size(), 1u);
    EXPECT_EQ(playlists[0].id, empty.id);
    // A done playlist with no channels counts 0 rather than having no count.
    EXPECT_EQ(playlists[0].numberOfChannels, 0);
}

struct LockCase {
    const char* label;
    bool givenLocked; // the playlist's isLocked as the screen has it
    bool rowBefore;   // a lock row exists already
    bool inList;      // the playlist is in the given list
    bool listChanges; // the entry is replaced
    // Lock rows for the playlist after the call: 1 after a lock and 0 after an unlock.
    std::int64_t rowsAfter;

    // Names each case by its label in gtest output.
    friend void PrintTo(const LockCase& c, std::ostream* out) { *out << c.label; }
};

class PlaylistStoreLock : public PlaylistStoreListTest, public testing::WithParamInterface<LockCase> {};

TEST_P(PlaylistStoreLock, WritesTheLockAndPatchesTheList) {
    const auto& c = GetParam();
    auto playlist = storedOnly("Home", State::none);
    const auto other = storedOnly("Other", State::none);
    if (c.rowBefore) {
        database.write([&](platform::sql::Database& db) {
            platform::sql::insert(db, TVKDB::LockedItemDao{TVKDB::Uuid::random(), playlist.entityUrn()});
        });
    }
    std::vector<Playlist> list{other};
    if (c.inList) {
        auto shown = playlist;
        shown.isLocked = !c.givenLocked; // replaced by the given value, not patched
        shown.numberOfChannels = 12;
        list.push_back(shown);
    }
    // Set after the list copy was made, so the listed entry keeps the opposite lock state and the
    // older name.
    playlist.isLocked = c.givenLocked;
    playlist.name = QStringLiteral("Given value");

    const auto result = runTask(store.lockUnlock(playlist, list));
    EXPECT_EQ(lockRows(playlist), c.rowsAfter);
    // The list is left unchanged when the playlist is not listed, or when an unlock finds no row
    // to delete.
    if (!c.listChanges) {
        EXPECT_EQ(result, list);
        return;
    }
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0], other);
    // Worked example for lock: the entry shown with isLocked true and 12 channels becomes the
    // given playlist, named Given value, with isLocked true, and the shown 12 channels are not
    // kept.
    auto expected = playlist;
    expected.isLocked = !c.givenLocked;
    EXPECT_EQ(result[1], expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaylistStoreLock,
                         testing::Values(LockCase{"lock", false, false, true, true, 1},
                                         LockCase{"lockWithStaleRow", false, true, true, true, 1},
                                         LockCase{"unlock", true, true, true, true, 0},
                                         LockCase{"unlockWithoutRow", true, false, true, false, 0},
                                         LockCase{"lockNotListed", false, false, false, false, 1},
                                         LockCase{"unlockNotListed", true, true, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlaylistStoreListTest, OnlyTheFirstEntryWithTheIdIsReplaced) {
    auto playlist = storedOnly("Home", State::none);
    // The same playlist appears twice; after locking, only the first match changes.
    const std::vector<Playlist> list{playlist, playlist};
    const auto result = runTask(store.lockUnlock(playlist, list));
    EXPECT_TRUE(result[0].isLocked);
    EXPECT_FALSE(result[1].isLocked);
}

TEST_F(PlaylistStoreListTest, DeleteRemovesThePlaylistWithItsSectionsAndChannelsOnly) {
    servePlaylist(smallPlaylist());
    const auto doomed = addServed("Doomed");
    auto entries = smallPlaylist();
    for (auto& entry : entries) {
        // The second playlist's channel URLs differ from the first's by a query suffix.
        entry.url += "?kept";
    }
    servePlaylist(entries);
    const auto kept = addServed("Kept", "/kept.m3u");
    // Locks the playlist about to be deleted, to show that its lock row survives the delete.
    runTask(store.lockUnlock(doomed, {}));

    runTask(store.deletePlaylist(doomed));
    EXPECT_FALSE(stored(doomed.id).has_value());
    EXPECT_TRUE(sectionsOf(doomed.id).empty());
    // Only the kept playlist's 5 channels remain in the whole table.
    EXPECT_EQ(count("DbChannel"), 5);
    EXPECT_EQ(channelsOf(kept.id).size(), 5u);
    EXPECT_EQ(sectionsOf(kept.id).size(), 2u);
    EXPECT_EQ(lockRows(doomed), 1) << "lock rows stay";
}

} // namespace
} // namespace playliststoretests
