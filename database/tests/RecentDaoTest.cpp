/*
 * Tests RecentDao against an empty AppDatabase that each fixture creates anew. Saving again for an
 * entity urn already stored replaces the position and date but keeps the first id. Whole positions
 * are stored as integers, and non-finite positions become zero. The lookup by urn ignores letter
 * case, latest returns ten entries newest first, and rows that cannot be decoded make the fetch
 * throw.
 */
#include "database/RecentDao.hpp"

#include "database/AppDatabase.hpp"
#include "platform/sql/Record.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace TVKDB {
namespace {

using namespace std::chrono;
using platform::sql::Database;

// Builds a Date that many seconds after the clock's epoch.
Date secondsAfter1970(std::int64_t seconds) {
    return Date(std::chrono::seconds(seconds));
}

// Each test gets a fresh empty database and one random channel urn shared by all of that test's
// saves.
class RecentDaoTest : public ::testing::Test {
protected:
    std::optional<RecentDao> recentOf(const EntityUrn& urn) {
        return db.read([&](Database& c) { return RecentDao::byEntityUrn(urn).fetchOne(c); });
    }
    void save(const RecentDao& recent) {
        db.write([&](Database& c) { platform::sql::save(c, recent); });
    }

    AppDatabase db = AppDatabase::empty();
    EntityUrn channel = EntityUrn::fromUuid(Uuid::random(), EntityUrnType::channel);
};

TEST_F(RecentDaoTest, SavingAgainForTheSameChannelUpdatesPositionAndDateAndKeepsTheId) {
    RecentDao first{Uuid::random(), 12, channel, secondsAfter1970(1700000000)};
    save(first);
    save(RecentDao{Uuid::random(), 95.5, channel, secondsAfter1970(1700000600)});

    // One row after two saves for the same urn shows that the second save updated the row instead
    // of adding one.
    EXPECT_EQ(db.read([](Database& c) { return c.fetchInt("SELECT COUNT(*) FROM DbRecent"); }), 1);
    EXPECT_EQ(recentOf(channel), (RecentDao{first.id, 95.5, channel, secondsAfter1970(1700000600)}));
    // The expected integer is the saved seconds plus a fixed offset, times 10,000,000. For
    // 1700000600 that is (1700000600 + 62135596800) * 10000000, so the column holds that scaled
    // integer and not the seconds.
    EXPECT_EQ(db.read([](Database& c) { return c.fetchInt("SELECT LastModifiedDate FROM DbRecent"); }),
              (1700000600LL + 62135596800LL) * 10000000LL);
}

TEST_F(RecentDaoTest, PositionsKeepTheirFractionAndWholeValuesAreStoredAsIntegers) {
    struct Case {
        double position;
        const char* storage;
    };
    const Case cases[] = {{95.5, "real"}, {120.0, "integer"}, {0, "integer"}};
    // Every case saves for the same channel, so each save replaces the previous row and both
    // checks always see the current case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        save(RecentDao{Uuid::random(), c.position, channel, secondsAfter1970(0)});
        EXPECT_EQ(recentOf(channel)->position, c.position);
        EXPECT_EQ(db.read([](Database& conn) {
            // typeof tells how SQLite stored the value: 95.5 stays real, while 120.0 and 0 come
            // back as integer yet still read as equal doubles.
            return *conn.fetchOne<std::string>("SELECT typeof(Position) FROM DbRecent");
        }),
                  c.storage);
    }
}

// SQLite turns NaN into NULL, which the NOT NULL column refuses; a player can report either.
TEST_F(RecentDaoTest, APositionThatIsNotAFiniteNumberIsStoredAsZero) {
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (double position : cases) {
        SCOPED_TRACE(position);
        // A finite 95.5 is saved first, so reading 0.0 afterwards proves the non-finite save
        // replaced it.
        save(RecentDao{Uuid::random(), 95.5, channel, secondsAfter1970(0)});
        ASSERT_NO_THROW(save(RecentDao{Uuid::random(), position, channel, secondsAfter1970(60)}));
        ASSERT_TRUE(recentOf(channel));
        EXPECT_EQ(recentOf(channel)->position, 0.0);
        // The date of the non-finite save is still stored, so only the position is changed.
        EXPECT_EQ(recentOf(channel)->lastModifiedDate, secondsAfter1970(60));
    }
}

TEST_F(RecentDaoTest, AChannelWithoutARecentEntryHasNone) {
    save(RecentDao{Uuid::random(), 1, channel, secondsAfter1970(0)});
    EXPECT_EQ(recentOf(EntityUrn::fromUuid(Uuid::random(), EntityUrnType::channel)), std::nullopt);
}

TEST_F(RecentDaoTest, TheLookupIgnoresLetterCase) {
    save(RecentDao{Uuid::random(), 1, channel, secondsAfter1970(0)});
    auto upper = channel;
    // The urn keeps the same id but in upper-case letters, so a match proves the lookup compares
    // without regard to case.
    upper.rawValue = Uuid::parse(channel.rawValue)->uppercaseString();
    EXPECT_TRUE(recentOf(upper));
}

TEST_F(RecentDaoTest, TheLatestTenComeNewestFirst) {
    // Since 7 and 11 share no factor, (i * 7) % 11 takes each value from 0 to 10 once as i runs
    // from 0 to 10 (i=1 gives 7, i=2 gives 3). The dates are 1000 to 1010 in mixed order, and
    // latest must return 1010 down to 1001, dropping 1000.
    for (int i = 0; i < 11; ++i)
        save(RecentDao{Uuid::random(), 0, EntityUrn::fromUuid(Uuid::random(), EntityUrnType::channel),
                       secondsAfter1970(1000 + (i * 7) % 11)});
    auto latest = db.read([](Database& c) { return RecentDao::latest().fetchAll(c); });
    ASSERT_EQ(latest.size(), 10u);
    for (std::size_t i = 0; i < latest.size(); ++i)
        EXPECT_EQ(latest[i].lastModifiedDate, secondsAfter1970(1010 - static_cast<std::int64_t>(i)));
}

TEST_F(RecentDaoTest, RowsThatDoNotReadFailTheFetch) {
    db.write([&](Database& c) {
        // The id, position and date are valid here, so the urn text is what the decoder rejects,
        // and the whole fetch throws rather than skipping the row.
        c.execute("INSERT INTO DbRecent (Id, Position, EntityUrn, LastModifiedDate) VALUES (?, 0, "
                  "'Urn:Channel', 0)",
                  {Uuid::random()});
    });
    EXPECT_THROW(db.read([](Database& c) { return platform::sql::Request<RecentDao>().fetchAll(c); }),
                 platform::sql::DecodingError);

    // Files from before the position fix could hold NULL positions.
    platform::sql::Database legacy(":memory:", {}, platform::sql::Database::Role::serial);
    // This schema lets Position be NULL. A NULL position must fail decoding instead of reading as
    // zero.
    legacy.execute("CREATE TABLE DbRecent (Id TEXT PRIMARY KEY, Position INTEGER, EntityUrn TEXT, "
                   "LastModifiedDate DATETIME);"
                   "INSERT INTO DbRecent VALUES ('0b6d1f8e-3c1a-4c52-9a57-0e1f7d2b9a10', NULL, "
                   "'Urn:Channel:Guid:k', 0);");
    EXPECT_THROW(platform::sql::Request<RecentDao>().fetchAll(legacy), platform::sql::DecodingError);
}

} // namespace
} // namespace TVKDB
