/*
 * Table tests of RecentSaveRule. seconds() turns a player report, a length in milliseconds and a
 * fraction played, into the seconds reached, or none when the report gives no usable place.
 * needsStoredPosition() and positionToStore() decide whether the position already stored is kept
 * while a resume has not settled. Live channels always give 0.0.
 */
#include "app/Views/Player/RecentSaveRule.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {

using TVKDB::ChannelType;
using Reached = RecentSaveRule::Reached;

// `reached` empty means the player has sent no report yet. `expected` empty means there is no
// position to save.
struct SaveCase {
    const char* name;
    ChannelType type;
    std::optional<Reached> reached;
    std::optional<double> expected;
};

// Lets gtest name each parameter by its label in failure output instead of dumping its bytes.
void PrintTo(const SaveCase& value, std::ostream* out) {
    *out << value.name;
}

class RecentSaveRuleTable : public ::testing::TestWithParam<SaveCase> {};

TEST_P(RecentSaveRuleTable, SecondsReached) {
    const auto& param = GetParam();
    EXPECT_EQ(RecentSaveRule::seconds(param.type, param.reached), param.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecentSaveRuleTable,
    ::testing::Values(SaveCase{"film half way", ChannelType::vod, Reached{7'200'000, 0.5f}, 3600.0},
                      SaveCase{"episode", ChannelType::tvSerie, Reached{1'000'000, 0.25f}, 250.0},
                      // Single precision, as the player's figures are.
                      SaveCase{"single precision", ChannelType::vod, Reached{5'400'999, 0.3f},
                               static_cast<double>(5'400'999.0f * 0.3f / 1000.0f)},
                      SaveCase{"live with a report", ChannelType::live, Reached{0, 0.4f}, 0.0},
                      SaveCase{"live before any report", ChannelType::live, std::nullopt, 0.0},
                      // Closed before the first report: the stored position stays.
                      SaveCase{"film before any report", ChannelType::vod, std::nullopt, std::nullopt},
                      SaveCase{"episode before any report", ChannelType::tvSerie, std::nullopt, std::nullopt},
                      // No length or no place in the media: no position reached.
                      SaveCase{"no length yet", ChannelType::vod, Reached{0, 0.0f}, std::nullopt},
                      SaveCase{"no length, a position", ChannelType::tvSerie, Reached{0, 0.4f}, std::nullopt},
                      SaveCase{"unknown position", ChannelType::vod, Reached{-1, -1.0f}, std::nullopt},
                      SaveCase{"not a number", ChannelType::vod,
                               Reached{1000, std::numeric_limits<float>::quiet_NaN()}, std::nullopt},
                      SaveCase{"negative position", ChannelType::vod, Reached{60'000, -1.0f}, std::nullopt}));

// `resumeSettled` says whether playback has reached the resumed position. `stored` is the position
// already saved, if there is one. `needsStored` is what needsStoredPosition should answer.
struct StoreCase {
    const char* name;
    ChannelType type;
    std::optional<Reached> reached;
    bool resumeSettled;
    std::optional<double> stored;
    bool needsStored;
    double expected;
};

void PrintTo(const StoreCase& value, std::ostream* out) {
    *out << value.name;
}

class RecentPositionToStore : public ::testing::TestWithParam<StoreCase> {};

// The stored position is needed until the resume has settled or when no length is known. Live
// channels never need it. Without a stored entry, positionToStore falls back to the computed
// position, or to 0.0 when none can be computed.
TEST_P(RecentPositionToStore, KeepsTheStoredPositionUntilTheResumeSettled) {
    const auto& param = GetParam();
    EXPECT_EQ(RecentSaveRule::needsStoredPosition(param.type, param.reached, param.resumeSettled),
              param.needsStored);
    EXPECT_EQ(RecentSaveRule::positionToStore(param.type, param.reached, param.resumeSettled, param.stored),
              param.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecentPositionToStore,
    ::testing::Values(
        StoreCase{"settled, position reached", ChannelType::vod, Reached{3'600'000, 0.5f}, true, 3000.0,
                  false, 1800.0},
        StoreCase{"starting, stored kept", ChannelType::vod, Reached{3'600'000, 0.0001f}, false, 3000.0, true,
                  3000.0},
        StoreCase{"starting without an entry", ChannelType::vod, Reached{3'600'000, 0.5f}, false,
                  std::nullopt, true, 1800.0},
        StoreCase{"no length, stored kept", ChannelType::tvSerie, Reached{0, 0.0f}, true, 3000.0, true,
                  3000.0},
        StoreCase{"no length, no entry", ChannelType::vod, Reached{0, 0.0f}, true, std::nullopt, true, 0.0},
        StoreCase{"no report, no entry", ChannelType::vod, std::nullopt, false, std::nullopt, true, 0.0},
        StoreCase{"live", ChannelType::live, Reached{0, 0.3f}, false, 55.0, false, 0.0}));

} // namespace
