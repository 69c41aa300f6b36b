#include "platform/redaction/Redaction.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

using platform::redaction::redactAddresses;

struct Case {
    const char* name;
    std::string input;
    std::string expected;
};

class RedactionTest : public ::testing::TestWithParam<Case> {};

TEST_P(RedactionTest, RemovesSecretsFromAddresses) {
    EXPECT_EQ(redactAddresses(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, RedactionTest,
    ::testing::Values(
        Case{
            "panelLoginInsideErrorText",
            "downloading "
            "\"http://panel.example:8080/get.php?username=alice&password=s3cret&type=m3u_plus&output=ts\" "
            "failed: timed out",
            "downloading \"http://panel.example:8080/get.php?username=***&password=***&type=***&output=***\" "
            "failed: timed out"},
        Case{"userInfo", "GET https://bob:hunter2@example.com/list.m3u done",
             "GET https://***@example.com/list.m3u done"},
        Case{"userInfoWithoutPath", "host https://bob:pw@example.com", "host https://***@example.com"},
        Case{"atSignInPassword", "https://bob:p@ss@example.com/x", "https://***@example.com/x"},
        Case{"queryWithFragmentKeepsFragment", "https://e.com/a?k=v#frag", "https://e.com/a?k=***#frag"},
        Case{"fragmentBeforeQuestionMarkIsNoQuery", "https://e.com/a#x?y=z", "https://e.com/a#x?y=z"},
        Case{"valueWithoutKeyAndEmptyValue", "https://e.com/?token&a=&b=1", "https://e.com/?***&a=&b=***"},
        Case{"twoAddresses", "from http://u:p@a.com/?x=1 to ftp://b.com/f?y=2",
             "from http://***@a.com/?x=*** to ftp://b.com/f?y=***"},
        Case{"addressInParentheses", "(see https://e.com/?q=1) later", "(see https://e.com/?q=***) later"},
        Case{"singleQuoted", "url 'http://u:p@e.com/x?a=b' bad", "url 'http://***@e.com/x?a=***' bad"},
        Case{"uppercaseScheme", "HTTP://U:P@E.COM/?A=B", "HTTP://***@E.COM/?A=***"},
        Case{"noAddressUntouched", "plain text: a=b & c?d", "plain text: a=b & c?d"},
        Case{"separatorWithoutScheme", "odd ://user:pw@host?x=1", "odd ://user:pw@host?x=1"},
        Case{"plainAddressUntouched", "https://example.com/path/file.m3u",
             "https://example.com/path/file.m3u"},
        Case{"emptyText", "", ""}, Case{"endsWithSeparator", "x http://", "x http://"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Redaction, EveryAddressOfALongTextIsRedacted) {
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += "http://u:p@h/?a=1 ";
    }
    const auto redacted = redactAddresses(text);
    EXPECT_EQ(redacted.find("u:p"), std::string::npos);
    EXPECT_EQ(redacted.find("a=1"), std::string::npos);
}

} // namespace
