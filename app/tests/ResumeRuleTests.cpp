/*
 * Table-driven tests for the resume rule. The first table decides whether a stored position is
 * sought to, and to which whole second, given the channel type and the length. The second decides
 * whether a reported playback time shows the resume seek has landed. Each case is named, and
 * PrintTo prints that name in failure messages.
 */
#include "app/Views/Player/ResumeRule.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {

using TVKDB::ChannelType;

// One row: the stored position in seconds (absent if none), the channel type, the length in
// milliseconds, and the expected seek in seconds (absent if no seek).
struct ResumeCase {
    const char* name;
    std::optional<double> stored;
    ChannelType type;
    std::int64_t lengthMilliseconds;
    std::optional<std::int64_t> expected;
};

// gtest uses this overload to print a failing case by its name instead of its raw bytes.
void PrintTo(const ResumeCase& value, std::ostream* out) {
    *out << value.name;
}

class ResumeRuleTable : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(ResumeRuleTable, SeeksToTheStoredSecondsOrNotAtAll) {
    const auto& param = GetParam();
    EXPECT_EQ(ResumeRule::seekSeconds(param.stored, param.type, param.lengthMilliseconds), param.expected);
}

// One hour in milliseconds, the length most cases use.
constexpr std::int64_t hour = 3'600'000;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The expected outcomes follow the same rules across the cases. An absent, zero, negative,
// non-finite or over-length position is not sought, and neither is any live channel. The fraction
// is dropped, so 12.9 gives 12. A position with fewer than 10 seconds left is not sought, counting
// from the length in whole seconds. With hour - 1 ms the length is 3599 s, so 3590 leaves 9 and is
// dropped while 3589 leaves 10 and is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResumeRuleTable,
    ::testing::Values(ResumeCase{"no entry", std::nullopt, ChannelType::vod, hour, std::nullopt},
                      ResumeCase{"position 0", 0.0, ChannelType::vod, hour, std::nullopt},
                      ResumeCase{"negative position", -5.0, ChannelType::vod, hour, std::nullopt},
                      ResumeCase{"live channel", 100.0, ChannelType::live, hour, std::nullopt},
                      ResumeCase{"first half", 100.0, ChannelType::vod, hour, 100},
                      // The stored place, not the remaining time counted from the start (which would be 600).
                      ResumeCase{"second half", 3000.0, ChannelType::vod, hour, 3000},
                      ResumeCase{"episode", 3000.0, ChannelType::tvSerie, hour, 3000},
                      ResumeCase{"9 seconds remain", 3591.0, ChannelType::vod, hour, std::nullopt},
                      ResumeCase{"10 seconds remain", 3590.0, ChannelType::vod, hour, 3590},
                      ResumeCase{"fraction dropped", 12.9, ChannelType::vod, hour, 12},
                      ResumeCase{"length in whole seconds", 3590.0, ChannelType::vod, hour - 1, std::nullopt},
                      ResumeCase{"length in whole seconds, 10 remain", 3589.0, ChannelType::tvSerie, hour - 1,
                                 3589},
                      ResumeCase{"unknown length", 100.0, ChannelType::vod, 0, std::nullopt},
                      ResumeCase{"stored beyond the length", 4000.0, ChannelType::vod, hour, std::nullopt},
                      ResumeCase{"not a number", nan, ChannelType::vod, hour, std::nullopt},
                      ResumeCase{"infinite", infinity, ChannelType::vod, hour, std::nullopt},
                      ResumeCase{"beyond any time", 1e300, ChannelType::vod, hour, std::nullopt}));

// One row: the seek target in seconds, the reported time in milliseconds, and whether that time
// counts as landed.
struct LandingCase {
    const char* name;
    std::int64_t targetSeconds;
    std::int64_t timeMilliseconds;
    bool landed;
};

void PrintTo(const LandingCase& value, std::ostream* out) {
    *out << value.name;
}

class ResumeLanding : public ::testing::TestWithParam<LandingCase> {};

TEST_P(ResumeLanding, TheSeekHasLandedNearItsTarget) {
    const auto& param = GetParam();
    EXPECT_EQ(ResumeRule::hasLanded(param.targetSeconds, param.timeMilliseconds), param.landed);
}

// A time counts as landed from 10 seconds before the target onwards. For a target of 3000 that
// means 2 990 000 ms and later, so 2 989 999 ms is not landed. Near the start the slack shrinks to
// half the target: for 4 s that is 2 s, so 2000 ms lands and 300 ms does not.
INSTANTIATE_TEST_SUITE_P(Cases, ResumeLanding,
                         ::testing::Values(LandingCase{"a time from before the seek", 3000, 700, false},
                                           LandingCase{"on the target", 3000, 3'000'000, true},
                                           LandingCase{"past the target", 3000, 3'004'000, true},
                                           LandingCase{"on a key frame 10 seconds early", 3000, 2'990'000,
                                                       true},
                                           LandingCase{"further early", 3000, 2'989'999, false},
                                           // Near the start the slack is half the target.
                                           LandingCase{"short target, its start", 4, 300, false},
                                           LandingCase{"short target, half way", 4, 2'000, true}));

} // namespace
