/*
 * Tests how the plus parser reads an entry line. processLine turns an info line and its URL into
 * one channel filed in a ChannelSection. extractAttribute pulls one key and its value out of the
 * text, parseAttributes sets tvg-id, tvg-name, tvg-logo and group-title, and the display name is
 * taken after the last comma. A randomized test compares parseAttributes and sectionNameOf with a
 * plain reference that cuts out each key in turn. makeChannel, fillChannel and makesChannel are
 * checked to agree on every table line.
 */
#include "parser/M3UPlusParser.hpp"

#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace TVKParser {
namespace {

// What a line should yield: the channel's indexable name, display name and logo, and the name of
// its section.
struct Expected {
    std::string indexableName;
    std::string name;
    std::optional<std::string> logo;
    std::string section;
};

struct GrammarCase {
    std::string name;
    std::string line1;
    // A case with no expectation is one that must make no channel.
    std::optional<Expected> expected; // none: the pair makes no channel
};

// Missing parts fall back to defaults: with no tvg-id the indexable name is "ext", with no
// group-title the section is "Ungrouped", and with no comma the display name also becomes "ext".
// An empty quoted value keeps the default. In DisplayNameAfterTheLastComma the name is " Sports",
// leading blank kept. In TextBeforeAnEntryMarkerIsTheText the name is "A", not "B", so the later
// marker ends the text that is read, and a line made only of markers makes no channel.
const std::vector<GrammarCase> grammarCases{
    {"AllFourAttributes",
     R"(#EXTINF:-1 tvg-id="bbc1" tvg-name="BBC One" tvg-logo="logo.png" group-title="UK",BBC One HD)",
     Expected{"bbc1", "BBC One", "logo.png", "UK"}},
    {"NoAttributes", "#EXTINF:-1,News", Expected{"ext", "News", std::nullopt, "Ungrouped"}},
    {"NoComma", R"(#EXTINF:-1 group-title="UK")", Expected{"ext", "ext", std::nullopt, "UK"}},
    {"EmptyValueKeepsTheDisplayName", R"(#EXTINF:-1 tvg-name="" tvg-id="",News)",
     Expected{"ext", "News", std::nullopt, "Ungrouped"}},
    {"DisplayNameAfterTheLastComma", "#EXTINF:-1,News, Sports",
     Expected{"ext", " Sports", std::nullopt, "Ungrouped"}},
    {"TrailingCommaGivesAnEmptyName", "#EXTINF:-1,", Expected{"ext", "", std::nullopt, "Ungrouped"}},
    {"KeysAreFoundWhateverTheirCase", R"(#EXTINF:-1 TVG-NAME="Big" Group-Title="G",x)",
     Expected{"ext", "Big", std::nullopt, "G"}},
    {"UnquotedValueRunsToTheEnd", "#EXTINF:-1 tvg-name=X,News",
     Expected{"ext", "X,News", std::nullopt, "Ungrouped"}},
    {"BlankBeforeTheQuoteKeepsTheQuote", R"(#EXTINF:-1 tvg-name= "X",News)",
     Expected{"ext", "\"X", std::nullopt, "Ungrouped"}},
    {"LoneQuoteRunsFromOnePastTheKeyToTheEnd", R"(#EXTINF:-1 tvg-name="X,News)",
     Expected{"ext", "X,News", std::nullopt, "Ungrouped"}},
    {"AttributesAfterTheComma", R"(#EXTINF:-1,Name group-title="Late")",
     Expected{"ext", "Name group-title=\"Late\"", std::nullopt, "Late"}},
    {"LowerCaseEntryLineIsNotSplit", R"(#extinf:-1 tvg-id="a1" group-title="G",Name)",
     Expected{"a1", "Name", std::nullopt, "G"}},
    {"TextBeforeAnEntryMarkerIsTheText", R"(x group-title="G",A#EXTINF:-1,B)",
     Expected{"ext", "A", std::nullopt, "G"}},
    {"RepeatedMarkerAtTheStart", "#EXTINF:#EXTINF:-1,Twice",
     Expected{"ext", "Twice", std::nullopt, "Ungrouped"}},
    {"SecondKeyIsSearchedInWhatTheFirstLeft", R"(#EXTINF:-1 tvg-id="tvg-name=" tvg-name="Real",x)",
     Expected{"tvg-name=", "Real", std::nullopt, "Ungrouped"}},
    {"MultiByteCharacterAfterTheKey", "#EXTINF:-1 tvg-name=\xc3\xa9\"T\",x",
     Expected{"ext", "\"T", std::nullopt, "Ungrouped"}},
    {"OnlyTheMarker", "#EXTINF:", std::nullopt},
    {"OnlyRepeatedMarkers", "#EXTINF:#EXTINF:", std::nullopt},
};

class M3UPlusParserGrammarTest : public ::testing::TestWithParam<GrammarCase> {};

// Each line is paired with the URL "stream-1" and order 4, and both the section and the channel
// must take that order.
TEST_P(M3UPlusParserGrammarTest, OnePairMakesOneChannel) {
    const GrammarCase& c = GetParam();
    ChannelSection collector;
    M3UPlusParser(1).processLine(ChannelLine{c.line1, "stream-1", 4}, collector);
    const auto sections = collector.values();

    if (!c.expected) {
        EXPECT_TRUE(sections.empty());
        return;
    }
    ASSERT_EQ(sections.size(), 1U);
    EXPECT_EQ(sections[0].name, c.expected->section);
    EXPECT_EQ(sections[0].order, 4);
    ASSERT_EQ(sections[0].channels.size(), 1U);
    const ParserChannel& channel = sections[0].channels[0];
    EXPECT_EQ(channel.indexableName, c.expected->indexableName);
    EXPECT_EQ(channel.name, c.expected->name);
    // In every table case nameRaw equals name.
    EXPECT_EQ(channel.nameRaw, c.expected->name);
    EXPECT_EQ(channel.logo, c.expected->logo);
    EXPECT_EQ(channel.url, "stream-1");
    EXPECT_EQ(channel.order, 4);
}

INSTANTIATE_TEST_SUITE_P(Lines, M3UPlusParserGrammarTest, ::testing::ValuesIn(grammarCases),
                         [](const auto& info) { return info.param.name; });

struct ExtractCase {
    const char* name;
    std::string text;
    std::string key;
    std::optional<std::string> value;
    std::string remaining;
};

class ExtractAttributeTest : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractAttributeTest, GivesTheValueAndTheRest) {
    const ExtractCase& c = GetParam();
    // Traces from the table: in Quoted, the key and its quoted value are cut out and both
    // surrounding blanks stay, giving "-1  x,N". With no quote at all the value runs from the key
    // to the end and stays in remaining. When a quote follows, the value starts one character
    // after the key and ends at the quote after the first one. So in QuotesInsideAnUnquotedValue
    // "a" is dropped and the value is b"c, and in MultiByteCharacterAfterTheKey the skipped step
    // is the whole two-byte character. With no closing quote the value runs to the end, and
    // remaining keeps everything after the key.
    const auto result = M3UPlusParser::extractAttribute(c.text, c.key);
    EXPECT_EQ(result.value, c.value);
    EXPECT_EQ(result.remaining, c.remaining);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ExtractAttributeTest,
    ::testing::Values(
        ExtractCase{"Quoted", R"(-1 tvg-id="a" x,N)", "tvg-id=", "a", "-1  x,N"},
        ExtractCase{"Missing", "-1,N", "tvg-id=", std::nullopt, "-1,N"},
        ExtractCase{"NothingAfterTheKey", "-1 tvg-id=", "tvg-id=", "", "-1 "},
        ExtractCase{"Unquoted", "-1 tvg-id=abc,N", "tvg-id=", "abc,N", "-1 abc,N"},
        ExtractCase{"UnclosedQuote", R"(-1 tvg-id="abc,N)", "tvg-id=", "abc,N", R"(-1 "abc,N)"},
        ExtractCase{"KeyInCapitals", R"(-1 TVG-ID="a",N)", "tvg-id=", "a", "-1 ,N"},
        ExtractCase{"SpaceBeforeTheQuote", R"(-1 tvg-id= "a" b,N)", "tvg-id=", "\"a", "-1  b,N"},
        ExtractCase{"QuotesInsideAnUnquotedValue", R"(-1 tvg-id=ab"c"d,N)", "tvg-id=", "b\"c", "-1 d,N"},
        ExtractCase{"EmptyQuotes", R"(-1 tvg-id="",N)", "tvg-id=", "", "-1 ,N"},
        ExtractCase{"FirstOfTwo", R"(tvg-id="1" tvg-id="2")", "tvg-id=", "1", R"( tvg-id="2")"}),
    [](const auto& info) { return std::string(info.param.name); });

// The vocabulary strings are fixed; defaultConsumerCount must be a multiple of three and at least
// 3.
TEST(M3UPlusParserTest, HoldsTheFormatVocabulary) {
    const M3UPlusParser parser;
    EXPECT_EQ(parser.type(), M3UParserType::plus);
    EXPECT_EQ(M3UPlusParser::extM3U, "#EXTM3U");
    EXPECT_EQ(M3UPlusParser::extInf, "#EXTINF:");
    EXPECT_EQ(M3UPlusParser::tvgId, "tvg-id=");
    EXPECT_EQ(M3UPlusParser::tvgName, "tvg-name=");
    EXPECT_EQ(M3UPlusParser::tvgLogo, "tvg-logo=");
    EXPECT_EQ(M3UPlusParser::groupTitle, "group-title=");
    EXPECT_EQ(M3UPlusParser::defaultSectionName, "Ungrouped");
    EXPECT_EQ(M3UPlusParser::defaultChannelId, "ext");
    EXPECT_EQ(parser.consumerCount(), M3UPlusParser::defaultConsumerCount());
    EXPECT_EQ(M3UPlusParser::defaultConsumerCount() % 3, 0U);
    EXPECT_GE(M3UPlusParser::defaultConsumerCount(), 3U);
}

// The attributes appear in a different order from the one in which they are read, and group-title
// is absent, so the section keeps the "Ungrouped" it was given.
TEST(M3UPlusParserTest, ParseAttributesFillsChannelAndSection) {
    ParserChannel channel("ext", "Display", 0);
    std::string section = "Ungrouped";
    M3UPlusParser::parseAttributes(R"(-1 tvg-logo="l.png" tvg-id="id1",Display)", channel, section);
    EXPECT_EQ(channel.indexableName, "id1");
    EXPECT_EQ(channel.name, "Display");
    EXPECT_EQ(channel.logo, "l.png");
    EXPECT_EQ(section, "Ungrouped");
}

// The three-argument constructor copies the name into nameRaw and sets no url or logo.
TEST(ParserChannelTest, ShortInitialiserSetsTheRawNameAndNoAddresses) {
    const ParserChannel channel("bbc1", "BBC One", 3);
    EXPECT_EQ(channel.nameRaw, "BBC One");
    EXPECT_EQ(channel.order, 3);
    EXPECT_EQ(channel.url, std::nullopt);
    EXPECT_EQ(channel.logo, std::nullopt);
}

// The attributes read the plain way: each key taken out, with its value, of what the earlier ones left.
void attributesByCutting(std::string_view text, ParserChannel& channel, std::string& section) {
    std::string remaining(text);
    const std::string_view keys[] = {M3UPlusParser::tvgId, M3UPlusParser::tvgName, M3UPlusParser::tvgLogo,
                                     M3UPlusParser::groupTitle};
    for (std::size_t key = 0; key < std::size(keys); ++key) {
        auto extracted = M3UPlusParser::extractAttribute(remaining, keys[key]);
        // An empty or missing value leaves the field unchanged, but the remaining text always
        // moves on, so a key inside an earlier value is no longer there to find.
        if (extracted.value && !extracted.value->empty()) {
            switch (key) {
            case 0:
                channel.indexableName = *extracted.value;
                break;
            case 1:
                channel.name = *extracted.value;
                channel.nameRaw = *extracted.value;
                break;
            case 2:
                channel.logo = *extracted.value;
                break;
            default:
                section = *extracted.value;
                break;
            }
        }
        // The next key is searched only in what this extraction left.
        remaining = std::move(extracted.remaining);
    }
}

TEST(M3UPlusParserTest, AttributesAreReadAsIfEachKeyWasTakenOutOfWhatTheEarlierLeft) {
    // Keys in any case and order, keys inside values, keys that only appear once another is taken out,
    // quotes missing or doubled, blanks and multi-byte characters next to them.
    const std::vector<std::string> pieces{"tvg-id=",
                                          "TVG-ID=",
                                          "tvg-name=",
                                          "Tvg-Name=",
                                          "tvg-logo=",
                                          "group-title=",
                                          "GROUP-TITLE=",
                                          "tvg-",
                                          "id=",
                                          "name=",
                                          "logo=",
                                          "group-",
                                          "title=",
                                          "gro",
                                          "up-title=",
                                          "tvg-na",
                                          "me=",
                                          "=",
                                          "\"",
                                          "\"\"",
                                          " ",
                                          ",",
                                          "-1",
                                          "x",
                                          "News",
                                          "\xc3\xa9",
                                          "\xe2\x80\x83",
                                          "\"a\"",
                                          "\"b c\"",
                                          "tvg-id=\"tvg-name=\"",
                                          "grotvg-id=\"1\"up-title=\"G\"",
                                          "tvg-nam",
                                          "e=\"N\""};
    // The fixed seed makes each failing text reproducible, and the text is printed with the failed
    // assertion. Each round builds "-1 " followed by 0 to 12 random pieces.
    std::mt19937 random(20240611);
    for (int round = 0; round < 20000; ++round) {
        std::string text = "-1 ";
        const auto count = std::uniform_int_distribution<std::size_t>(0, 12)(random);
        for (std::size_t i = 0; i < count; ++i) {
            text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        }
        ParserChannel expected("ext", "", 0);
        std::string expectedSection = "Ungrouped";
        attributesByCutting(text, expected, expectedSection);
        ParserChannel channel("ext", "", 0);
        std::string section = "Ungrouped";
        M3UPlusParser::parseAttributes(text, channel, section);

        ASSERT_EQ(channel, expected) << text;
        ASSERT_EQ(section, expectedSection) << text;
        std::string sectionOnly;
        // sectionNameOf is given the whole line with its marker and must find the same section as
        // the full parse.
        ASSERT_TRUE(M3UPlusParser::sectionNameOf("#EXTINF:" + text, sectionOnly));
        ASSERT_EQ(sectionOnly, expectedSection) << text;
    }
}

// For every grammar line, makeChannel, fillChannel and makesChannel must agree on whether a
// channel results. When none results, the filled target must equal a default-constructed channel.
TEST(M3UPlusParserTest, AChannelFilledInPlaceIsTheChannelMade) {
    const M3UPlusParser parser(1);
    for (const GrammarCase& c : grammarCases) {
        std::string madeSection;
        const auto made = parser.makeChannel(c.line1, "stream-1", 7, madeSection);
        ParserChannel filled;
        std::string filledSection;
        const bool fills = parser.fillChannel(c.line1, "stream-1", 7, filled, filledSection);

        EXPECT_EQ(M3UPlusParser::makesChannel(c.line1), made.has_value()) << c.name;
        ASSERT_EQ(fills, made.has_value()) << c.name;
        if (made) {
            EXPECT_EQ(filled, *made) << c.name;
            EXPECT_EQ(filledSection, madeSection) << c.name;
        } else {
            EXPECT_EQ(filled, ParserChannel()) << c.name;
        }
    }
}

} // namespace
} // namespace TVKParser
