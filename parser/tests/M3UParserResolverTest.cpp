/*
 * Tests how the resolver picks a parser from the start of a file. It reads up to maxLineToRead
 * countable lines, where blank, space-only and undecodable lines do not count. It splits each line
 * on spaces, cuts each piece with plusCleaner, and selects the plus parser when a cleaned piece
 * equals one of the identifiers exactly. Otherwise resolve returns null, and a file with no
 * countable line throws cannotRead.
 */
#include "parser/M3UParserResolver.hpp"

#include "parser/M3UParserResolverError.hpp"
#include "parser/M3UPlusParser.hpp"
#include "parser/tests/TestFiles.hpp"

#include <gtest/gtest.h>
#include <string>

namespace TVKParser {
namespace {

using testing::TemporaryFolder;

// What a case expects: the plus parser, a null result, or a cannotRead error.
enum class Outcome { plusParser, noParser, cannotRead };

struct ResolverCase {
    std::string name;
    std::string bytes;
    Outcome outcome;
};

// Ends every item with end, so the carriage-return cases can use "\r\n".
std::string lines(std::initializer_list<std::string> items, const std::string& end = "\n") {
    std::string text;
    for (const auto& item : items) {
        text += item + end;
    }
    return text;
}

const std::string plain = "#EXTINF:-1,Plain";

// With "\r\n" endings the last piece group-title="News"\r cleans to group-title\r and matches
// nothing. In the next case group-title is last and cleans to group-title\r, but the earlier
// tvg-name piece still matches. The header counts as a line, so in the sixth-line case the
// identifier is past the five lines read.
const std::vector<ResolverCase> resolverCases{
    {"EmptyFile", "", Outcome::cannotRead},
    {"OnlyBlankAndUndecodableLines", "\n   \n\xff\xfe\n\n", Outcome::cannotRead},
    {"OnlyHeader", "#EXTM3U", Outcome::noParser},
    {"HeaderThenGroupTitle", lines({"#EXTM3U", "#EXTINF:-1 group-title=\"News\",BBC", "http://a/1"}),
     Outcome::plusParser},
    {"LowerCaseTvgId", lines({"#EXTM3U", "#EXTINF:-1 tvg-id=\"bbc1\",BBC", "http://a/1"}),
     Outcome::plusParser},
    {"TvgIdInAnyOtherSpellingIsNoIdentifier",
     lines({"#EXTINF:-1 TVG-ID=\"a\",A", "#EXTINF:-1 Tvg-Id=\"b\",B", "#EXTINF:-1 tvg-Id=\"c\",C"}),
     Outcome::noParser},
    {"TvgIdInItsOwnSpelling", lines({"#EXTINF:-1 tvg-ID=\"bbc1\",BBC"}), Outcome::plusParser},
    {"TvgName", lines({"#EXTINF:-1 tvg-name=\"BBC One\",BBC"}), Outcome::plusParser},
    {"TvgLogo", lines({"#EXTINF:-1 tvg-logo=\"http://l/1.png\",BBC"}), Outcome::plusParser},
    {"IdentifierOnTheSixthCountableLineIsNotExamined",
     lines({"#EXTM3U", plain, "http://a/1", plain, "http://a/2", "#EXTINF:-1 group-title=\"x\",y"}),
     Outcome::noParser},
    {"IdentifierOnTheFifthCountableLine",
     lines({"#EXTM3U", plain, "http://a/1", plain, "#EXTINF:-1 group-title=\"x\",y"}), Outcome::plusParser},
    {"LineOfSpacesIsNotCounted",
     lines({"#EXTM3U", plain, "http://a/1", plain, "      ", "#EXTINF:-1 group-title=\"x\",y"}),
     Outcome::plusParser},
    {"UndecodableLineIsNotCounted",
     lines({"#EXTM3U", plain, "http://a/1", "\xff", plain, "#EXTINF:-1 group-title=\"x\",y"}),
     Outcome::plusParser},
    {"KeyInCapitalsIsNoIdentifier", lines({"#EXTINF:-1 TVG-NAME=\"BBC\",BBC"}), Outcome::noParser},
    {"BarePieceWithoutEquals", lines({"#EXTINF:-1 group-title ,News"}), Outcome::plusParser},
    {"TabsDoNotSplit", lines({"#EXTINF:-1\tgroup-title=\"x\",y"}), Outcome::noParser},
    {"CarriageReturnKeepsTheLastPieceFromMatching",
     lines({"#EXTM3U", "#EXTINF:-1 group-title=\"News\"", "http://a/1"}, "\r\n"), Outcome::noParser},
    {"CarriageReturnLeavesEarlierPiecesAlone",
     lines({"#EXTM3U", "#EXTINF:-1 tvg-name=\"BBC\" group-title=\"News\"", "http://a/1"}, "\r\n"),
     Outcome::plusParser},
    {"ValueWithSpacesStillCleansToTheKey", lines({"#EXTINF:-1 tvg-name=\"BBC One HD\",BBC"}),
     Outcome::plusParser},
    {"ByteOrderMarkBeforeTheHeader", "\xEF\xBB\xBF#EXTM3U\n#EXTINF:-1 tvg-logo=\"l\",x\n",
     Outcome::plusParser},
    {"NotAPlaylist", lines({"<html>", "<body>Not Found</body>", "</html>"}), Outcome::noParser},
};

class M3UParserResolverCaseTest : public ::testing::TestWithParam<ResolverCase> {};

TEST_P(M3UParserResolverCaseTest, DecidesFromTheFirstLines) {
    const ResolverCase& c = GetParam();
    TemporaryFolder folder;
    const auto file = folder.write("list.m3u", c.bytes);

    switch (c.outcome) {
    case Outcome::plusParser: {
        const auto parser = M3UParserResolver().resolve(file);
        ASSERT_NE(parser, nullptr);
        EXPECT_EQ(parser->type(), M3UParserType::plus);
        // Checks the object's dynamic type as well as the type tag it reports.
        EXPECT_NE(dynamic_cast<M3UPlusParser*>(parser.get()), nullptr);
        break;
    }
    case Outcome::noParser:
        EXPECT_EQ(M3UParserResolver().resolve(file), nullptr);
        break;
    case Outcome::cannotRead:
        try {
            // The result is discarded; reaching FAIL means no error was thrown.
            M3UParserResolver().resolve(file);
            FAIL() << "resolved a file without countable lines";
        } catch (const M3UParserResolverError& error) {
            EXPECT_EQ(error.kind(), M3UParserResolverError::Kind::cannotRead);
        }
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, M3UParserResolverCaseTest, ::testing::ValuesIn(resolverCases),
                         [](const auto& info) { return info.param.name; });

// A missing file fails with the filesystem error from opening it, not with a resolver error.
TEST(M3UParserResolverTest, AMissingFileFailsWithTheOpenError) {
    TemporaryFolder folder;
    EXPECT_THROW(M3UParserResolver().resolve(folder.path() / "missing.m3u"),
                 std::filesystem::filesystem_error);
}

// Only the two spellings tvg-ID and tvg-id are listed, so any other capitalization of that key
// selects nothing.
TEST(M3UParserResolverTest, DefaultsAreFiveLinesAndTheFiveIdentifiers) {
    const M3UParserResolver resolver;
    EXPECT_EQ(resolver.maxLineToRead, 5U);
    EXPECT_EQ(resolver.identifiers,
              (std::unordered_set<std::string>{"tvg-ID", "tvg-id", "tvg-name", "tvg-logo", "group-title"}));
}

// The common form of public playlists: the lower-case tvg-id is each entry's only attribute.
TEST(M3UParserResolverTest, AFileIdentifiedOnlyByLowerCaseTvgIdIsSelectedAndParsed) {
    TemporaryFolder folder;
    const auto file =
        folder.write("list.m3u", lines({"#EXTM3U", "#EXTINF:-1 tvg-id=\"One.uk\",One HD", "http://a/1.m3u8",
                                        "#EXTINF:-1 tvg-id=\"Two.fr\",Two", "http://a/2.m3u8"}));
    const auto parser = M3UParserResolver().resolve(file);
    ASSERT_NE(parser, nullptr);
    // The whole file is parsed with the resolved parser. With no group-title both channels land in
    // one section, and each tvg-id becomes the channel's indexableName.
    const auto sections = parser->parse(file);
    ASSERT_EQ(sections.size(), 1U);
    const auto& channels = sections[0].channels;
    ASSERT_EQ(channels.size(), 2U);
    EXPECT_EQ(channels[0].indexableName, "One.uk");
    EXPECT_EQ(channels[0].name, "One HD");
    EXPECT_EQ(channels[0].url, "http://a/1.m3u8");
    EXPECT_EQ(channels[1].indexableName, "Two.fr");
    EXPECT_EQ(channels[1].url, "http://a/2.m3u8");
}

struct CleanerCase {
    const char* name;
    std::string piece;
    std::string cleaned;
};

class PlusCleanerTest : public ::testing::TestWithParam<CleanerCase> {};

// "a==b" is cut at the first '=' and gives "a". In "a=b\rc=d" the cut stops at the carriage
// return, which is kept, and starts again at the next '=', giving "a\rc". A tab does not stop the
// cut, so "a=b\tc" gives "a".
TEST_P(PlusCleanerTest, CutsFromTheFirstEqualsToTheLineEnd) {
    EXPECT_EQ(M3UParserResolver::plusCleaner(GetParam().piece), GetParam().cleaned);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, PlusCleanerTest,
    ::testing::Values(CleanerCase{"QuotedValue", "group-title=\"News\"", "group-title"},
                      CleanerCase{"NoEquals", "group-title", "group-title"},
                      CleanerCase{"OnlyAValue", "=x", ""}, CleanerCase{"TwoEquals", "a==b", "a"},
                      CleanerCase{"CarriageReturnKept", "group-title=\"News\"\r", "group-title\r"},
                      CleanerCase{"CarriageReturnBetweenPairs", "a=b\rc=d", "a\rc"},
                      CleanerCase{"LineSeparatorBetweenPairs",
                                  "a=b\xe2\x80\xa8"
                                  "c",
                                  "a\xe2\x80\xa8"
                                  "c"},
                      CleanerCase{"TabInTheValue", "a=b\tc", "a"}, CleanerCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace TVKParser
