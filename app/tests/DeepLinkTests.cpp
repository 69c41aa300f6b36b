// The deep link read from its raw text: every step's stop, and the id that passes.
#include "app/Views/Home/DeepLink.hpp"

#include <gtest/gtest.h>

namespace {

// The one well-formed id behind every accepted link. Each valid row expects channelId to return
// exactly QUuid::fromString of it, so a parser that returned the second of two channelId items
// would fail "firstOfTwo".
const QString id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

// One row of the table. name becomes the gtest case name through the generator passed to the
// suite, so it must be a valid identifier and unique across rows.
struct Case {
    const char* name;
    QString url;
    bool valid;
};

class DeepLinkTest : public ::testing::TestWithParam<Case> {};

// For valid rows, ASSERT stops the test before an empty optional is dereferenced. The url is
// streamed into each message so a failing row shows its input.
TEST_P(DeepLinkTest, ReadsOnlyTheExactLink) {
    const auto& c = GetParam();
    const auto read = DeepLink::channelId(c.url);
    if (c.valid) {
        ASSERT_TRUE(read.has_value()) << c.url.toStdString();
        EXPECT_EQ(*read, QUuid::fromString(id));
    } else {
        EXPECT_FALSE(read.has_value()) << c.url.toStdString();
    }
}

// The plain accepted link. Several rows append one thing to it (a second item, a fragment, a
// space, a bad escape), so each of them differs from it in a single step.
const QString link = "taloven://play?channelId=" + id;

// Accepted: any case of the id, other items before it, a fragment, a path, a user and port, and
// percent-escaped hyphens. Rejected: any case change in scheme, host or item name, another scheme
// or host, a missing or empty part, braces, a malformed id, a trailing space, a bad escape
// anywhere, and the empty string. "firstOfTwoInvalid" shows that only the first channelId item
// counts, even when a later one would be valid.
INSTANTIATE_TEST_SUITE_P(
    Steps, DeepLinkTest,
    ::testing::Values(
        Case{"plain", link, true}, Case{"upperCaseId", "taloven://play?channelId=" + id.toUpper(), true},
        Case{"otherItemsFirst", "taloven://play?a=1&b&channelId=" + id, true},
        Case{"firstOfTwo", link + "&channelId=00000000-0000-0000-0000-000000000000", true},
        Case{"fragment", link + "#top", true}, Case{"path", "taloven://play/any?channelId=" + id, true},
        Case{"portAndUser", "taloven://me@play:80?channelId=" + id, true},
        Case{"escapedHyphen", "taloven://play?channelId=" + QString(id).replace("-", "%2D"), true},
        Case{"schemeCapital", "Taloven://play?channelId=" + id, false},
        Case{"schemeUpper", "TALOVEN://play?channelId=" + id, false},
        Case{"otherScheme", "https://play?channelId=" + id, false},
        Case{"noScheme", "//play?channelId=" + id, false},
        Case{"hostCapital", "taloven://Play?channelId=" + id, false},
        Case{"hostUpper", "taloven://PLAY?channelId=" + id, false},
        Case{"otherHost", "taloven://watch?channelId=" + id, false},
        Case{"noHost", "taloven:play?channelId=" + id, false},
        Case{"emptyHost", "taloven:///?channelId=" + id, false}, Case{"noQuery", "taloven://play", false},
        Case{"emptyQuery", "taloven://play?", false},
        Case{"noChannelIdItem", "taloven://play?id=" + id, false},
        Case{"itemNameCase", "taloven://play?channelid=" + id, false},
        Case{"itemWithoutValue", "taloven://play?channelId", false},
        Case{"emptyValue", "taloven://play?channelId=", false},
        Case{"firstOfTwoInvalid", "taloven://play?channelId=x&channelId=" + id, false},
        Case{"braces", "taloven://play?channelId={" + id + "}", false},
        Case{"escapedBraces", "taloven://play?channelId=%7B" + id + "%7D", false},
        Case{"noHyphens", "taloven://play?channelId=" + QString(id).remove('-'), false},
        Case{"shortGroup", "taloven://play?channelId=" + id.left(35), false},
        Case{"notHex", "taloven://play?channelId=" + QString(id).replace(0, 1, "g"), false},
        Case{"trailingSpace", link + " ", false}, Case{"badEscape", link + "&x=%zz", false},
        Case{"empty", QString(), false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
