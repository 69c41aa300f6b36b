// The channels store's changes on the seeded database: favourite, lock and recent removal, each
// written once and answered as a patch of the given map.
#include "StoresFixture.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Stores/ChannelsStore.hpp"
#include "platform/sql/RecordNotFoundError.hpp"

#include <gtest/gtest.h>

namespace storestests {
namespace {

using TVKDB::ChannelType;

class ChannelsStoreChanges : public StoresFixture {
protected:
    // Builds the statement by joining the column name into the text, so only fixed column names
    // from the tests are passed. It answers -1 when fetchInt has no value, for example when the
    // row is gone.
    std::int64_t stored(const char* column, const TVKDB::ChannelDao& row) const {
        return appDatabase->read([&](platform::sql::Database& c) {
            return c.fetchInt(std::string("SELECT ") + column + " FROM DbChannel WHERE Id=?", {row.id})
                .value_or(-1);
        });
    }
    // Counts lock rows by the channel's URN, which is the id in lower case after the
    // "Urn:Channel:Guid:" prefix. It answers -1 when fetchInt has no value.
    std::int64_t lockRows(const TVKDB::ChannelDao& row) const {
        return appDatabase->read([&](platform::sql::Database& c) {
            return c
                .fetchInt("SELECT COUNT(*) FROM DbLockedItem WHERE EntityUrn=?",
                          {"Urn:Channel:Guid:" + row.id.lowercaseString()})
                .value_or(-1);
        });
    }
    // at(0) throws when the channel has no lock row, so this is only called where a lock row must
    // exist.
    std::string lockRowId(const TVKDB::ChannelDao& row) const {
        return appDatabase->read([&](platform::sql::Database& c) {
            return c
                .fetchAll<std::string>("SELECT Id FROM DbLockedItem WHERE EntityUrn=?",
                                       {"Urn:Channel:Guid:" + row.id.lowercaseString()})
                .at(0);
        });
    }

    // The store takes its time from this clock through the lambda. Any date it writes stays
    // referenceDate() unless a test advances the clock.
    ManualClock clock{referenceDate()};
    ChannelsStore store{*database, nullptr, [this] {
                            return clock.now();
                        }};
};

// Tabloid is shown locked. The answer must carry that lock over and change only the favourite
// mark. The database mark is checked after each toggle.
TEST_F(ChannelsStoreChanges, TogglingAFavouriteWritesTheMarkAndPatchesTheEntry) {
    const auto locked = model(tabloid, true);
    const GroupedChannels shown{{ChannelType::live, {model(abcAlpha), locked}}};
    // The store is given the entry as shown together with the whole map, and it answers a patched
    // copy of that map.
    const auto answer = run(store.toggleFavourite(locked, shown));

    auto expected = locked;
    expected.isFavourite = true;
    EXPECT_EQ(answer, (GroupedChannels{{ChannelType::live, {model(abcAlpha), expected}}}));
    EXPECT_EQ(stored("IsFavourite", tabloid), 1);

    // The second toggle is given the first answer's entry and map, so the two patches chain and
    // end at the map first shown.
    const auto back = run(store.toggleFavourite(expected, answer));
    EXPECT_EQ(back, shown);
    EXPECT_EQ(stored("IsFavourite", tabloid), 0);
}

// The seeded film favourite stays in the answered list with its mark cleared. Only a fresh read
// drops it, and then the whole map is empty rather than keeping an empty vod key.
TEST_F(ChannelsStoreChanges, AnUnmarkedFavouriteStaysInTheListUnmarked) {
    const auto favourites = run(store.getFavourites(ChannelType::vod, ""));
    const auto answer = run(store.toggleFavourite(favourites.at(ChannelType::vod).at(0), favourites));
    ASSERT_EQ(answer.at(ChannelType::vod).size(), 1u);
    EXPECT_FALSE(answer.at(ChannelType::vod)[0].isFavourite);
    EXPECT_TRUE(run(store.getFavourites(ChannelType::vod, "")).empty());
}

TEST_F(ChannelsStoreChanges, TogglingAFavouriteWritesNothingButTheMark) {
    // A stored logo that is no well-formed address is absent in the model; it must survive.
    appDatabase->write([&](platform::sql::Database& c) {
        // IsNew is stored as 0 while the model below says true. The check after the toggle shows
        // the toggle did not write the model's other fields.
        c.execute("UPDATE DbChannel SET LogoUrl='http://logos.invalid/a logo.png', IsNew=0 WHERE Id=?",
                  {meridian.id});
    });
    auto channel = model(meridian);
    channel.isNew = true;
    channel.logoURL.reset();
    // Meridian is seeded as a favourite, so this toggle clears the mark. The answer is not checked
    // because the map given is empty.
    run(store.toggleFavourite(channel, {}));
    EXPECT_EQ(stored("IsFavourite", meridian), 0);
    EXPECT_EQ(stored("IsNew", meridian), 0);
    EXPECT_EQ(appDatabase->read([&](platform::sql::Database& c) {
        return c.fetchAll<std::string>("SELECT LogoUrl FROM DbChannel WHERE Id=?", {meridian.id}).at(0);
    }),
              "http://logos.invalid/a logo.png");
}

// The row is deleted after the map is built. The store must then throw RecordNotFoundError instead
// of answering a patch.
TEST_F(ChannelsStoreChanges, TogglingTheFavouriteOfADeletedRowFailsAndAnswersNothing) {
    const GroupedChannels shown{{ChannelType::vod, {model(meridian)}}};
    appDatabase->write(
        [&](platform::sql::Database& c) { c.execute("DELETE FROM DbChannel WHERE Id=?", {meridian.id}); });
    std::optional<GroupedChannels> answer;
    EXPECT_THROW(answer = run(store.toggleFavourite(model(meridian), shown)),
                 platform::sql::RecordNotFoundError);
    EXPECT_FALSE(answer);
    // The map given is left as it was: meridian, a seeded favourite, is still marked.
    EXPECT_TRUE(shown.at(ChannelType::vod)[0].isFavourite);
}

// Pure Percent is not in the shown map, so both answers equal the map given. The favourite mark
// and the lock row are still written.
TEST_F(ChannelsStoreChanges, APatchThatFindsNothingStillWrites) {
    const GroupedChannels shown{{ChannelType::live, {model(abcAlpha)}}};
    EXPECT_EQ(run(store.toggleFavourite(model(purePercent), shown)), shown);
    EXPECT_EQ(stored("IsFavourite", purePercent), 1);
    EXPECT_EQ(run(store.lockUnlock(model(purePercent), shown)), shown);
    EXPECT_EQ(lockRows(purePercent), 1);
}

// Meridian is the only seeded film recent. Deleting it keeps the vod key with an empty list and
// leaves the live list untouched. getRecent then finds no row for it.
TEST_F(ChannelsStoreChanges, RemovingTheOnlyRecentFilmLeavesAnEmptyFilmList) {
    const auto recents = run(store.getRecents(std::nullopt, ""));
    const auto answer = run(store.deleteRecent(model(meridian), recents));
    EXPECT_EQ(answer,
              (GroupedChannels{{ChannelType::live, recents.at(ChannelType::live)}, {ChannelType::vod, {}}}));
    EXPECT_FALSE(run(store.getRecent(model(meridian))));
}

// Cartoon has no stored recent. Deleting it neither throws nor changes the map.
TEST_F(ChannelsStoreChanges, RemovingARecentThatIsGoneAnswersTheMapUnchanged) {
    const GroupedChannels shown{{ChannelType::live, {model(cartoon)}}};
    EXPECT_EQ(run(store.deleteRecent(model(cartoon), shown)), shown);
}

TEST_F(ChannelsStoreChanges, RemovingARecentRemovesOnlyTheFirstEntry) {
    const GroupedChannels shown{{ChannelType::vod, {model(meridian), model(purePercent), model(meridian)}}};
    EXPECT_EQ(run(store.deleteRecent(model(meridian), shown)),
              (GroupedChannels{{ChannelType::vod, {model(purePercent), model(meridian)}}}));
}

// Locking changes only meridian's entry and adds one DbLockedItem row, which getChannel then
// reports as locked. Unlocking from the locked answer removes the row and gives back the first
// map.
TEST_F(ChannelsStoreChanges, LockingAndUnlockingAChannel) {
    const GroupedChannels shown{{ChannelType::vod, {model(meridian), model(purePercent)}}};
    const auto locked = run(store.lockUnlock(model(meridian), shown));
    EXPECT_EQ(locked, (GroupedChannels{{ChannelType::vod, {model(meridian, true), model(purePercent)}}}));
    EXPECT_EQ(lockRows(meridian), 1);
    EXPECT_EQ(run(store.getChannel(RecordConversion::uuid(meridian.id)))->isLocked, true);

    const auto unlocked = run(store.lockUnlock(model(meridian, true), locked));
    EXPECT_EQ(unlocked, shown);
    EXPECT_EQ(lockRows(meridian), 0);
}

// Tabloid is shown locked, but every lock row is deleted first. The unlock then answers the map
// with the entry still marked locked.
TEST_F(ChannelsStoreChanges, UnlockingAChannelWhoseLockIsGoneAnswersTheMapUnchanged) {
    const GroupedChannels shown{{ChannelType::live, {model(tabloid, true)}}};
    appDatabase->write([&](platform::sql::Database& c) { c.execute("DELETE FROM DbLockedItem"); });
    EXPECT_EQ(run(store.lockUnlock(model(tabloid, true), shown)), shown);
}

// Tabloid already has a seeded lock row but is shown unlocked. Locking it marks the entry locked
// and keeps the same single row, with the same Id.
TEST_F(ChannelsStoreChanges, LockingAChannelThatIsAlreadyLockedKeepsItsOneRow) {
    const auto firstId = lockRowId(tabloid);
    const GroupedChannels shown{{ChannelType::live, {model(tabloid, false)}}};
    EXPECT_EQ(run(store.lockUnlock(model(tabloid, false), shown)),
              (GroupedChannels{{ChannelType::live, {model(tabloid, true)}}}));
    EXPECT_EQ(lockRows(tabloid), 1);
    EXPECT_EQ(lockRowId(tabloid), firstId);
}

} // namespace
} // namespace storestests
