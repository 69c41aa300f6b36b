/*
 * Tests AddressText's parsing, path extension and text. Two parameterised suites feed tables of
 * cases through parse. One checks only whether parsing succeeds. The other checks that the
 * extension comes from the address's path alone.
 */
#include "app/Models/AddressText.hpp"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct ParseCase {
    const char* text;
    bool parses;

    // Gives gtest a readable name for each case in failure output, so a failing case is shown by
    // its text.
    friend void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.text; }
};

class AddressTextParse : public testing::TestWithParam<ParseCase> {};

TEST_P(AddressTextParse, AcceptsOnlyWellFormedAddresses) {
    // Only success is compared, not the parsed value.
    EXPECT_EQ(AddressText::parse(QString::fromUtf8(GetParam().text)).has_value(), GetParam().parses)
        << GetParam().text;
}

// A bare file name and several schemes are accepted. An empty string, a space, a bad percent
// escape, a quote, an unclosed IPv6 bracket and a missing scheme are each rejected.
INSTANTIATE_TEST_SUITE_P(Cases, AddressTextParse,
                         testing::Values(ParseCase{"http://h/a.m3u", true},
                                         ParseCase{"https://u:p@h:8080/get.php?type=m3u_plus&output=ts",
                                                   true},
                                         ParseCase{"rtmp://h/live", true}, ParseCase{"movie.mp4", true},
                                         ParseCase{"", false}, ParseCase{"http://h/a b.m3u", false},
                                         ParseCase{"http://h/%zz", false}, ParseCase{"http://h/\"q\"", false},
                                         ParseCase{"http://[::1", false}, ParseCase{"://nothing", false}));

struct ExtensionCase {
    const char* address;
    const char* extension;

    friend void PrintTo(const ExtensionCase& c, std::ostream* out) { *out << c.address; }
};

class AddressTextExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(AddressTextExtension, IsTakenFromThePathOnly) {
    // The address must parse first; ASSERT stops the case otherwise, so the extension check never
    // runs on an empty optional.
    const auto address = AddressText::parse(QString::fromUtf8(GetParam().address));
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(AddressText::pathExtension(*address), QString::fromUtf8(GetParam().extension));
}

// Only the last path segment counts. A query or fragment never supplies it, a trailing slash is
// skipped, the host's ".mp4" is ignored, a trailing dot gives nothing, and case is kept, so
// "%C3%A4.MKV" gives "MKV".
INSTANTIATE_TEST_SUITE_P(Cases, AddressTextExtension,
                         testing::Values(ExtensionCase{"http://h/a/movie.mp4", "mp4"},
                                         ExtensionCase{"http://h/a.b.c/movie.tar.gz", "gz"},
                                         ExtensionCase{"http://h/movie.mp4/", "mp4"},
                                         ExtensionCase{"http://h/get.php?f=x.mkv", "php"},
                                         ExtensionCase{"http://h/play#x.mkv", ""},
                                         ExtensionCase{"http://h/dir.mkv/play", ""},
                                         ExtensionCase{"http://h.mp4", ""},
                                         ExtensionCase{"http://h/name.", ""},
                                         ExtensionCase{"http://h/%C3%A4.MKV", "MKV"}));

TEST(AddressText, TextIsTheEncodedAddress) {
    const auto address = AddressText::parse(QStringLiteral("http://h/logo.png?size=2"));
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(AddressText::text(*address), QStringLiteral("http://h/logo.png?size=2"));
    // parse also takes an optional; an empty one gives no address.
    EXPECT_FALSE(AddressText::parse(std::optional<QString>()).has_value());
}

} // namespace
