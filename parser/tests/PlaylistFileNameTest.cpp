#include "parser/PlaylistFileName.hpp"

#include <gtest/gtest.h>

namespace TVKParser {
namespace {

struct NameCase {
    std::string url;
    std::optional<std::string> extension;
};

class PlaylistFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlaylistFileNameTest, TakesOnlyAPlainExtension) {
    const NameCase& c = GetParam();
    EXPECT_EQ(PlaylistFileName::pathExtension(c.url), c.extension);
    EXPECT_EQ(PlaylistFileName::make("2F1C0B7E-3D7B-4C59-9F0A-1B2C3D4E5F60", c.url),
              "2F1C0B7E-3D7B-4C59-9F0A-1B2C3D4E5F60." + c.extension.value_or(""));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, PlaylistFileNameTest,
    ::testing::Values(
        NameCase{"http://example.com/list.m3u", "m3u"},
        NameCase{"https://example.com/a/b/playlist.M3U8?token=x.y", "M3U8"},
        NameCase{"http://example.com/get.php?username=u&password=p&type=m3u_plus", "php"},
        NameCase{"http://example.com/list.tar.gz", "gz"},
        NameCase{"http://example.com/list.m3u#part.two", "m3u"},
        NameCase{"http://example.com/playlist", std::nullopt}, NameCase{"http://example.com/", std::nullopt},
        NameCase{"http://example.com", std::nullopt}, NameCase{"http://example.com.au", std::nullopt},
        NameCase{"http://example.com/dir.v2/list", std::nullopt},
        NameCase{"http://example.com/list.", std::nullopt},
        NameCase{"http://example.com/..%2F..%2Fetc%2Fpasswd", std::nullopt},
        NameCase{"http://example.com/list.m%33u", std::nullopt},
        NameCase{"http://example.com/a.b%2Fc", std::nullopt},
        NameCase{"http://example.com/list.m3u/", std::nullopt},
        NameCase{"http://example.com/x.abcdefghijklmnop", "abcdefghijklmnop"},
        NameCase{"http://example.com/x.abcdefghijklmnopq", std::nullopt},
        NameCase{"http://example.com/x.m 3u", std::nullopt},
        NameCase{"http://example.com/x.caf\xc3\xa9", std::nullopt}, NameCase{"", std::nullopt}));

} // namespace
} // namespace TVKParser
