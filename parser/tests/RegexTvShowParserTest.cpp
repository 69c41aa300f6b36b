/*
 * Table tests of RegexTvShowParser::parse, which reads series, season and episode from a name like
 * "Friends S01 E02", and of ParserTvShow::isValid. The cases show letters matched in any case,
 * blanks needed between the parts, a season too large for a signed 64-bit value or written in
 * other-script digits coming back as -1, only the first matching line of several counting, and the
 * last tail that parses deciding where the series name ends. Three long inputs of about a megabyte
 * check matching, overflow and no-match outcomes on input of that size.
 */
#include "parser/RegexTvShowParser.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace TVKParser {
namespace {

struct NameCase {
    std::string label;
    std::string name;
    std::optional<ParserTvShow> expected;
};

// In "A S1 E2 B S3 E4" the later tail wins and the earlier one stays in the name; when the later
// tail breaks, the earlier one is used.
const std::vector<NameCase> nameCases{
    {"SeasonAndEpisode", "Friends S01 E02", ParserTvShow{"Friends", 1, 2}},
    {"NoBlankBeforeTheEpisode", "Friends S01E02", std::nullopt},
    {"CaseIsIgnored", "x s3 e4", ParserTvShow{"x", 3, 4}},
    {"SeriesNameTakesAsMuchAsItCan", "Show S1 S01 E02", ParserTvShow{"Show S1", 1, 2}},
    {"AnythingMayFollowTheEpisode", "Show S01 E02 Part 2", ParserTvShow{"Show", 1, 2}},
    {"NothingBeforeTheSeason", "S01 E02", std::nullopt},
    {"TwoBlanksAreTrimmed", "The Office  S02  E10 HD", ParserTvShow{"The Office", 2, 10}},
    {"TwentyDigitSeason", "Show S12345678901234567890 E01", ParserTvShow{"Show", -1, 1}},
    {"EmptyName", "", std::nullopt},
    {"LargestSeasonThatFits", "Show S9223372036854775807 E1", ParserTvShow{"Show", 9223372036854775807, 1}},
    {"OnePastTheLargest", "Show S9223372036854775808 E1", ParserTvShow{"Show", -1, 1}},
    {"LeadingZeros", "Show S0007 E0010", ParserTvShow{"Show", 7, 10}},
    {"EpisodeDigitsRunToTheirEnd", "Show S01 E0203x", ParserTvShow{"Show", 1, 203}},
    {"NoEpisodeDigits", "Show S01 E", std::nullopt},
    {"NoSeasonDigits", "Show S E01", std::nullopt},
    {"TabIsNoBlank", "Show\tS01 E02", std::nullopt},
    {"TabInsideTheNameIsTrimmed", "Show\t S01 E02", ParserTvShow{"Show", 1, 2}},
    {"NoBreakSpaceIsNoBlank", "Show\xc2\xa0S01 E02", std::nullopt},
    {"LeadingBlanksOnlyGiveAnEmptyName", "  S01 E02", ParserTvShow{"", 1, 2}},
    {"OnlyTheFirstMatchingLineCounts", "junk\nFriends S01 E02\nOther S03 E04", ParserTvShow{"Friends", 1, 2}},
    {"LineBreakEndsTheLine", "Friends S01 E02\r\nmore", ParserTvShow{"Friends", 1, 2}},
    {"NoLineMatches", "Friends S01\nE02", std::nullopt},
    {"OtherScriptDigitsMatchButAreNoNumber", "Show S\xd9\xa1 E2", ParserTvShow{"Show", -1, 2}},
    {"LongSIsAnS",
     "Show \xc5\xbf"
     "01 E02",
     ParserTvShow{"Show", 1, 2}},
    {"UnicodeName", "Caf\xc3\xa9 \xf0\x9f\x93\xba S2 E3", ParserTvShow{"Caf\xc3\xa9 \xf0\x9f\x93\xba", 2, 3}},
    {"LaterTailWins", "A S1 E2 B S3 E4", ParserTvShow{"A S1 E2 B", 3, 4}},
    {"EarlierTailWhenTheLaterBreaks", "A S1 E2 B S3 X4", ParserTvShow{"A", 1, 2}},
};

class RegexTvShowParserTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(RegexTvShowParserTest, ReadsTheName) {
    EXPECT_EQ(RegexTvShowParser::parse(GetParam().name), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, RegexTvShowParserTest, ::testing::ValuesIn(nameCases),
                         [](const auto& info) { return info.param.label; });

TEST(RegexTvShowParserLongNameTest, AMegabyteSeriesName) {
    const std::string series(1 << 20, 'A');
    EXPECT_EQ(RegexTvShowParser::parse(series + " S01 E02"), (ParserTvShow{series, 1, 2}));
}

TEST(RegexTvShowParserLongNameTest, AMegabyteOfSeasonsBeforeOneEpisode) {
    std::string name = "x";
    // 350000 copies of " S1" make about a megabyte in which every " S1" could start the tail.
    for (int i = 0; i < 350000; ++i) {
        name += " S1";
    }
    const auto show = RegexTvShowParser::parse(name + " E2");
    ASSERT_TRUE(show);
    // Only the final " S1" is taken as the season; all the earlier ones stay in the series name.
    EXPECT_EQ(show->name, name.substr(0, name.size() - 3));
    EXPECT_EQ(show->season, 1);
    EXPECT_EQ(show->episode, 2);
}

TEST(RegexTvShowParserLongNameTest, AMegabyteThatNeverMatches) {
    EXPECT_EQ(RegexTvShowParser::parse("a" + std::string(1 << 20, ' ') + "S1"), std::nullopt);
    std::string digits = "a S";
    digits.append(1 << 20, '9');
    // A megabyte of nines with no blank before "E1" never matches; with the blank it matches and
    // the season overflows to -1.
    EXPECT_EQ(RegexTvShowParser::parse(digits + "E1"), std::nullopt);
    EXPECT_EQ(RegexTvShowParser::parse(digits + " E1"), (ParserTvShow{"a", -1, 1}));
}

// Zero is accepted for season and episode; an empty name or -1 in either number makes the show
// invalid.
TEST(ParserTvShowTest, ValidOnlyWithANameAndBothNumbers) {
    EXPECT_TRUE((ParserTvShow{"Show", 0, 0}.isValid()));
    EXPECT_FALSE((ParserTvShow{"", 1, 2}.isValid()));
    EXPECT_FALSE((ParserTvShow{"Show", -1, 2}.isValid()));
    EXPECT_FALSE((ParserTvShow{"Show", 1, -1}.isValid()));
}

} // namespace
} // namespace TVKParser
