// The channels store's effective lock on the seeded database: the channel's own lock, its section's
// or its playlist's, read in one access.
#include "StoresFixture.hpp"
#include "app/Stores/ChannelsStore.hpp"

#include <gtest/gtest.h>

namespace storestests {
namespace {

class ChannelsStoreEffectiveLock : public StoresFixture {
protected:
    ChannelsStore store{*database, nullptr};
};

TEST_F(ChannelsStoreEffectiveLock, TheChannelItsSectionOrItsPlaylistLocks) {
    // Locks the playlist named beta. The cases for Cartoon and for the same name in that playlist
    // (abcBeta) depend on this lock.
    lock(TVKDB::EntityUrn::fromUuid(beta, TVKDB::EntityUrnType::playlist));
    struct Case {
        const char* name;
        Channel channel;
        bool locked;
    };
    // The model's own lock flag is set with no DbLockedItem entry behind it. That flag alone makes
    // the channel locked.
    auto markedOnly = model(meridian, true);
    auto movedToNowhere = model(meridian);
    // A fresh random section id matches no stored section, so no section or playlist lock can
    // reach this channel.
    movedToNowhere.sectionId = QUuid::createUuid();
    const std::vector<Case> cases{
        {"nothing locked", model(abcAlpha), false},
        {"its own lock entry, the value unmarked", model(tabloid), true},
        {"its own mark, no entry", markedOnly, true},
        {"a locked section", model(hollowTide[2]), true},
        {"a locked playlist", model(cartoon), true},
        {"the same name in the locked playlist", model(abcBeta), true},
        {"a section that no longer exists", movedToNowhere, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(store.isEffectivelyLocked(c.channel)), c.locked);
    }
}

TEST_F(ChannelsStoreEffectiveLock, AFailedReadIsThrown) {
    // With the lock table dropped, the read fails, and run must pass the error on instead of
    // answering unlocked.
    appDatabase->write([](platform::sql::Database& c) { c.execute("DROP TABLE DbLockedItem"); });
    EXPECT_ANY_THROW(run(store.isEffectivelyLocked(model(abcAlpha))));
}

} // namespace
} // namespace storestests
