/*
 * Checks that parse splits a well-formed address and refuses each malformed one.
 */
#include "platform/crash/ReportingAddress.hpp"

#include <gtest/gtest.h>

namespace {

using platform::crash::ReportingAddress;

TEST(ReportingAddress, ReadsKeyHostAndProject) {
    const auto address =
        ReportingAddress::parse("https://0123456789abcdef0123456789ABCDEF@o1.ingest.example.io/4507");
    ASSERT_TRUE(address);
    // Upper- and lower-case hex digits are kept as given, not normalised.
    EXPECT_EQ(address->publicKey, "0123456789abcdef0123456789ABCDEF");
    EXPECT_EQ(address->host, "o1.ingest.example.io");
    EXPECT_EQ(address->projectId, "4507");
}

class BadReportingAddress : public ::testing::TestWithParam<const char*> {};

TEST_P(BadReportingAddress, IsRefused) {
    EXPECT_FALSE(ReportingAddress::parse(GetParam()));
}

// Each text breaks one rule: the scheme, the key's length, a key character that is not hex, an
// empty host or project, a project that is not a number, a missing key, or a slash before the '@'.
INSTANTIATE_TEST_SUITE_P(Texts, BadReportingAddress,
                         ::testing::Values("", "http://0123456789abcdef0123456789abcdef@host/1",
                                           "https://0123456789abcdef0123456789abcde@host/1",   // 31 digits
                                           "https://0123456789abcdef0123456789abcdeg@host/1",  // not hex
                                           "https://0123456789abcdef0123456789abcdef@/1",      // no host
                                           "https://0123456789abcdef0123456789abcdef@host/",   // no project
                                           "https://0123456789abcdef0123456789abcdef@host/x1", // not a number
                                           "https://host/1", "https://a/b@host/1"));

} // namespace
