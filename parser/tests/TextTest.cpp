/*
 * Table-driven tests of the text helpers: UTF-8 validity, trimming with and without newlines,
 * case-blind ASCII search, decoding of a single code point, and decimal digit classification. Each
 * parameterised suite names its instances after the case's name field, so a failing case shows up
 * by that name in the test output.
 */
#include "parser/Text.hpp"

#include <gtest/gtest.h>
#include <string>

namespace TVKParser::text {
namespace {

// One validity case: the raw bytes and whether isValidUtf8 must accept them. The name becomes the
// instance suffix, so it must be unique and usable as a test name.
struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

class Utf8ValidityTest : public ::testing::TestWithParam<Utf8Case> {};

// Every case pins one direction. Valid inputs must be accepted and each malformed one rejected.
TEST_P(Utf8ValidityTest, AcceptsOnlyWellFormedText) {
    EXPECT_EQ(isValidUtf8(GetParam().bytes), GetParam().valid);
}

// Nul is built with an explicit length because a literal with an embedded zero would end there.
// StrayContinuationAfterAscii puts the bad byte after a run of ASCII rather than at the start, so
// it is not caught only at the first byte.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8ValidityTest,
    ::testing::Values(
        Utf8Case{"Empty", "", true},
        Utf8Case{"PlainAscii", "plain ascii text, long enough for the fast path", true},
        Utf8Case{"Cafe", "caf\xc3\xa9", true}, Utf8Case{"Euro", "\xe2\x82\xac", true},
        Utf8Case{"Television", "\xf0\x9f\x93\xba", true}, Utf8Case{"LastCodePoint", "\xf4\x8f\xbf\xbf", true},
        Utf8Case{"Nul", std::string("\0", 1), true}, Utf8Case{"OverlongNul", "\xc0\x80", false},
        Utf8Case{"OverlongAscii", "\xc1\xbf", false}, Utf8Case{"OverlongThreeBytes", "\xe0\x9f\xbf", false},
        Utf8Case{"Surrogate", "\xed\xa0\x80", false},
        Utf8Case{"OverlongFourBytes", "\xf0\x8f\xbf\xbf", false},
        Utf8Case{"BeyondTheLastCodePoint", "\xf4\x90\x80\x80", false},
        Utf8Case{"LeadByteF5", "\xf5\x80\x80\x80", false}, Utf8Case{"TruncatedEuro", "\xe2\x82", false},
        Utf8Case{"StrayContinuationAfterAscii", "abcdefgh\x80", false},
        Utf8Case{"BadContinuation", "\xc3\x28", false}, Utf8Case{"ByteFF", "\xff", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A trim case carries the expected result of each trimmer. The two results differ only where the
// blanks at either end include line breaks.
struct TrimCase {
    const char* name;
    std::string text;
    std::string withNewlines;    // trimWhitespaceAndNewlines
    std::string withoutNewlines; // trimWhitespace
};

class TrimTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, TrimsUnicodeBlanks) {
    EXPECT_EQ(trimWhitespaceAndNewlines(GetParam().text), GetParam().withNewlines);
    EXPECT_EQ(trimWhitespace(GetParam().text), GetParam().withoutNewlines);
}

// The cases fix which characters count. No-break and ideographic spaces are trimmed by both
// trimmers. CR/LF, vertical tab, form feed, line separator and next line are trimmed only by
// trimWhitespaceAndNewlines. A zero width space is trimmed by neither. An invalid byte is kept
// while the space after it is removed.
INSTANTIATE_TEST_SUITE_P(Texts, TrimTest,
                         ::testing::Values(TrimCase{"SpacesAndTab", "  a b \t", "a b", "a b"},
                                           TrimCase{"Newlines", "\r\na\r\n", "a", "\r\na\r\n"},
                                           TrimCase{"NoBreakAndIdeographicSpaces",
                                                    "\xc2\xa0"
                                                    "a"
                                                    "\xe3\x80\x80",
                                                    "a", "a"},
                                           TrimCase{"LineSeparatorAndNextLine",
                                                    "\xe2\x80\xa8"
                                                    "a"
                                                    "\xc2\x85",
                                                    "a",
                                                    "\xe2\x80\xa8"
                                                    "a"
                                                    "\xc2\x85"},
                                           TrimCase{"ZeroWidthSpace",
                                                    "\xe2\x80\x8b"
                                                    "a",
                                                    "\xe2\x80\x8b"
                                                    "a",
                                                    "\xe2\x80\x8b"
                                                    "a"}, // zero width is no blank
                                           TrimCase{"OnlySpaces", "   ", "", ""},
                                           TrimCase{"Empty", "", "", ""},
                                           TrimCase{"InvalidByteBeforeSpace", "a\xff ", "a\xff", "a\xff"},
                                           TrimCase{"VerticalTabAndFormFeed",
                                                    "\x0b\x0c"
                                                    "a",
                                                    "a",
                                                    "\x0b\x0c"
                                                    "a"}),
                         [](const auto& info) { return std::string(info.param.name); });

// findIgnoringCase returns the offset of the first match at or after the optional start, or npos
// when the needle does not fit in what is left. With start 3, the match at 2 is skipped and the
// one at 10 is found. startsWithIgnoringCase needs the whole prefix at offset 0, so a leading
// space fails.
TEST(TextSearchTest, FindsAsciiKeysWithoutRegardToCase) {
    EXPECT_EQ(findIgnoringCase("x TVG-Name=y", "tvg-name="), 2U);
    EXPECT_EQ(findIgnoringCase("tvg-nam", "tvg-name="), std::string_view::npos);
    EXPECT_EQ(findIgnoringCase("a tvg-id= tvg-id=", "tvg-id=", 3), 10U);
    EXPECT_EQ(findIgnoringCase("", "k"), std::string_view::npos);
    EXPECT_TRUE(startsWithIgnoringCase("#extinf:-1", "#EXTINF:"));
    EXPECT_FALSE(startsWithIgnoringCase("#EXTIN", "#EXTINF:"));
    EXPECT_FALSE(startsWithIgnoringCase(" #EXTINF:", "#EXTINF:"));
}

// decodeAt yields a code point and the number of bytes it used. A lead byte with no continuation
// gives U+FFFD with length 1, so a caller stepping by length always moves forward.
TEST(TextDecodeTest, MalformedBytesMoveOneByteForward) {
    EXPECT_EQ(decodeAt("\xc3\xa9", 0).value, 0xE9U);
    EXPECT_EQ(decodeAt("\xc3\xa9", 0).length, 2U);
    EXPECT_EQ(decodeAt("\xc3", 0).value, 0xFFFDU);
    EXPECT_EQ(decodeAt("\xc3", 0).length, 1U);
    EXPECT_EQ(decodeAt("\xf0\x9f\x93\xba", 0).value, 0x1F4FAU);
}

// isDecimalDigit accepts decimal digits of scripts beyond ASCII but rejects superscripts and
// letters.
TEST(TextDigitTest, DecimalDigitsOfEveryScript) {
    EXPECT_TRUE(isDecimalDigit(U'0'));
    EXPECT_TRUE(isDecimalDigit(U'9'));
    EXPECT_TRUE(isDecimalDigit(0x0661)); // Arabic-Indic one
    EXPECT_TRUE(isDecimalDigit(0xFF19)); // full-width nine
    EXPECT_TRUE(isDecimalDigit(0x1FBF0));
    EXPECT_FALSE(isDecimalDigit(0x00B2)); // superscript two is no decimal digit
    EXPECT_FALSE(isDecimalDigit(U'a'));
    EXPECT_FALSE(isDecimalDigit(0x065F));
}

} // namespace
} // namespace TVKParser::text
