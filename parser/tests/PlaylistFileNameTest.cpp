/*
 * Checks that PlaylistFileName::pathExtension takes an extension only from the last segment of the
 * URL path, after any query or fragment is cut off, and that make joins the given name and that
 * extension with a dot. The cases refuse extensions that are percent-encoded, longer than 16
 * characters, hold a space or non-ASCII bytes, end in a dot or slash, or sit only in the host or a
 * folder.
 */
#include "parser/PlaylistFileName.hpp"

#include <gtest/gtest.h>
#include <string>

namespace TVKParser {
namespace {

// name becomes the gtest case name, so it may hold only letters, digits and underscores.
struct NameCase {
    const char* name;
    std::string url;
    std::optional<std::string> extension;
};

class PlaylistFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlaylistFileNameTest, TakesOnlyAPlainExtension) {
    const NameCase& c = GetParam();
    EXPECT_EQ(PlaylistFileName::pathExtension(c.url), c.extension);
    // Without an extension the expected result is the name followed by a bare dot, since value_or
    // gives an empty string.
    EXPECT_EQ(PlaylistFileName::make("2F1C0B7E-3D7B-4C59-9F0A-1B2C3D4E5F60", c.url),
              "2F1C0B7E-3D7B-4C59-9F0A-1B2C3D4E5F60." + c.extension.value_or(""));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, PlaylistFileNameTest,
    ::testing::Values(
        NameCase{"M3u", "http://example.com/list.m3u", "m3u"},
        NameCase{"M3u8InCapitalsWithAQuery", "https://example.com/a/b/playlist.M3U8?token=x.y", "M3U8"},
        NameCase{"PhpWithAQuery", "http://example.com/get.php?username=u&password=p&type=m3u_plus", "php"},
        NameCase{"LastOfTwoExtensions", "http://example.com/list.tar.gz", "gz"},
        NameCase{"M3uWithAFragment", "http://example.com/list.m3u#part.two", "m3u"},
        NameCase{"NoExtension", "http://example.com/playlist", std::nullopt},
        NameCase{"RootPath", "http://example.com/", std::nullopt},
        NameCase{"NoPath", "http://example.com", std::nullopt},
        NameCase{"DotsInTheHostOnly", "http://example.com.au", std::nullopt},
        NameCase{"DotInAFolder", "http://example.com/dir.v2/list", std::nullopt},
        NameCase{"TrailingDot", "http://example.com/list.", std::nullopt},
        NameCase{"EncodedSlashes", "http://example.com/..%2F..%2Fetc%2Fpasswd", std::nullopt},
        NameCase{"EncodedExtension", "http://example.com/list.m%33u", std::nullopt},
        NameCase{"EncodedSlashAfterTheDot", "http://example.com/a.b%2Fc", std::nullopt},
        NameCase{"TrailingSlash", "http://example.com/list.m3u/", std::nullopt},
        NameCase{"SixteenLetters", "http://example.com/x.abcdefghijklmnop", "abcdefghijklmnop"},
        NameCase{"SeventeenLetters", "http://example.com/x.abcdefghijklmnopq", std::nullopt},
        NameCase{"SpaceInTheExtension", "http://example.com/x.m 3u", std::nullopt},
        NameCase{"NonAsciiExtension", "http://example.com/x.caf\xc3\xa9", std::nullopt},
        NameCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace TVKParser
