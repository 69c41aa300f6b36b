/*
 * Checks how LockedItemDao stores, finds and deletes locks keyed by an entity reference, each test
 * on a fresh empty AppDatabase. The fixture holds one channel reference built from a random UUID.
 * rows() counts lock rows with raw SQL and locked() asks the DAO's existence lookup, so tests can
 * compare what the table holds with what the DAO reports.
 */
#include "database/LockedItemDao.hpp"

#include "database/AppDatabase.hpp"
#include "database/Uuid.hpp"
#include "platform/sql/Record.hpp"

#include <gtest/gtest.h>
#include <string>

namespace TVKDB {
namespace {

using platform::sql::Database;

class LockedItemDaoTest : public ::testing::Test {
protected:
    std::int64_t rows() {
        return db.read(
            [](Database& c) { return c.fetchInt("SELECT COUNT(*) FROM DbLockedItem").value_or(-1); });
    }
    bool locked(const EntityUrn& urn) {
        return db.read([&](Database& c) { return LockedItemDao::byEntityUrn(urn, c); });
    }

    AppDatabase db = AppDatabase::empty();
    Uuid channelId = Uuid::random();
    EntityUrn channel = EntityUrn::fromUuid(channelId, EntityUrnType::channel);
};

TEST_F(LockedItemDaoTest, LockingTwiceKeepsOneRowWithTheFirstId) {
    LockedItemDao first{Uuid::random(), channel};
    db.write([&](Database& c) {
        platform::sql::save(c, first);
        // The second save carries the same reference under a new id. A row count of one, and a
        // stored value equal to first, show the first row was left in place.
        platform::sql::save(c, LockedItemDao{Uuid::random(), channel});
    });
    EXPECT_EQ(rows(), 1);
    auto stored = db.read([](Database& c) { return platform::sql::Request<LockedItemDao>().fetchAll(c); });
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], first);
    EXPECT_TRUE(locked(channel));
}

TEST_F(LockedItemDaoTest, UnlockingDeletesTheRowAndUnlockingAgainDeletesNothing) {
    db.write([&](Database& c) { platform::sql::save(c, LockedItemDao{Uuid::random(), channel}); });
    EXPECT_EQ(db.write([&](Database& c) { return LockedItemDao::deleteByEntityUrn(channel, c); }), 1);
    EXPECT_FALSE(locked(channel));
    // Deleting a lock that is already gone is not an error: it reports zero rows.
    EXPECT_EQ(db.write([&](Database& c) { return LockedItemDao::deleteByEntityUrn(channel, c); }), 0);
}

TEST_F(LockedItemDaoTest, ReferencesOfOtherKindsOrKeysAreOtherItems) {
    db.write([&](Database& c) { platform::sql::save(c, LockedItemDao{Uuid::random(), channel}); });
    EXPECT_FALSE(locked(EntityUrn::fromUuid(channelId, EntityUrnType::section)));
    EXPECT_FALSE(locked(EntityUrn::fromUuid(Uuid::random(), EntityUrnType::channel)));
}

TEST_F(LockedItemDaoTest, LookupAndDeleteIgnoreLetterCaseWhereTheJoinsDoNot) {
    db.write([&](Database& c) {
        // Stores the reference by raw SQL, bypassing the DAO, in a letter case different from the
        // one the DAO builds.
        c.execute("INSERT INTO DbLockedItem (Id, EntityUrn) VALUES (?, ?)",
                  {Uuid::random(), "URN:CHANNEL:GUID:" + channelId.uppercaseString()});
        // Playlist, section and channel go in that order because foreign keys are enforced: the
        // channel's section and the section's playlist must exist first.
        c.execute("INSERT INTO DbPlaylist (Id, Name, PlaylistProcessingState) VALUES ('p', 'Home', 0)");
        c.execute("INSERT INTO DbSection (Id, Name, \"Order\", PlaylistId) VALUES ('s', 'News', 0, 'p')");
        c.execute("INSERT INTO DbChannel (Id, IndexableName, Url, Name, NameRaw, \"Order\", IsFavourite, "
                  "SectionId, "
                  "ChannelType) VALUES (?, 'ext', 'http://x.invalid/1', 'One', 'One', 0, 0, 's', 0)",
                  {channelId});
    });
    EXPECT_TRUE(locked(channel));
    // A plain = join compares under the default binary collation, so the upper-case stored
    // reference matches no channel even though the DAO lookup finds it.
    EXPECT_EQ(db.read([](Database& c) {
        return c.fetchInt("SELECT COUNT(*) FROM DbChannel c JOIN DbLockedItem l ON l.EntityUrn = "
                          "'Urn:Channel:Guid:'||c.Id");
    }),
              0);
    EXPECT_EQ(db.write([&](Database& c) { return LockedItemDao::deleteByEntityUrn(channel, c); }), 1);
    EXPECT_EQ(rows(), 0);
}

TEST_F(LockedItemDaoTest, ReferencesCompareUnderUnicodeCaseFolding) {
    // SQLite's built-in NOCASE collation folds only ASCII letters, so matching Ä with ä needs case
    // folding beyond it.
    auto named = EntityUrn::fromValue("ärger", EntityUrnType::section);
    db.write([&](Database& c) {
        platform::sql::save(
            c, LockedItemDao{Uuid::random(), EntityUrn::fromValue("ÄRGER", EntityUrnType::section)});
    });
    EXPECT_TRUE(locked(named));
}

TEST_F(LockedItemDaoTest, AStoredReferenceThatDoesNotReadFailsTheFetch) {
    db.write([](Database& c) {
        c.execute("INSERT INTO DbLockedItem (Id, EntityUrn) VALUES (?, 'garbage')", {Uuid::random()});
    });
    EXPECT_THROW(db.read([](Database& c) { return platform::sql::Request<LockedItemDao>().fetchAll(c); }),
                 platform::sql::DecodingError);
    // The 'garbage' row makes every full fetch throw, yet the lookup of an unrelated reference
    // still answers.
    EXPECT_FALSE(locked(channel)) << "the existence test never decodes rows";
}

} // namespace
} // namespace TVKDB
