#pragma once

#include "database/ChannelDao.hpp"
#include "database/tests/QueryCatalogue.hpp"
#include "database/tests/QueryTestDatabase.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace TVKDB::testing {

// A query test on a fresh database holding the seeded catalogue.
class SeededQueryTest : public ::testing::Test {
protected:
    // Every listed channel has a lock value, true exactly for the channels with a lock row.
    void expectLockState(const std::vector<ChannelDao>& channels) const {
        for (const auto& channel : channels) {
            ASSERT_TRUE(channel.isLocked.value.has_value()) << channel.nameRaw;
            bool locked =
                channel.id == catalogue.channel("Das Erste") || channel.id == catalogue.channel("Alien");
            EXPECT_EQ(*channel.isLocked.value, locked) << channel.nameRaw;
        }
    }

    QueryTestDatabase database;
    QueryCatalogue catalogue = QueryCatalogue::seed(database);
};

} // namespace TVKDB::testing
