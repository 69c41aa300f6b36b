/*
 * Checks that the share records encode to JSON under their field names and decode back to equal
 * values, and that a share answer is rejected unless its ticketId is present and is text. It also
 * checks that FileURL turns filesystem paths into percent-encoded file URLs and turns back into
 * paths only local file URLs with no query or fragment. The decoding cases go through
 * runDecodingCases, which applies each change to a fresh copy of one good answer.
 */
#include "backend/FileURL.hpp"
#include "backend/GetSharedContentRequest.hpp"
#include "backend/ShareRequest.hpp"
#include "backend/ShareResponse.hpp"
#include "backend/tests/support/DecodingCase.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace TVKAPI {
namespace {

using nlohmann::json;
using testing::DecodingCase;

TEST(ShareRecordsTest, RecordsCodeUnderTheirFieldNames) {
    // The space and the ampersand stay as written in the expected JSON, so encoding passes them
    // through as plain text.
    const GetSharedContentRequest fetch{"T 1", "p&w"};
    EXPECT_EQ(json::parse(encodeJson(fetch)), (json{{"ticketId", "T 1"}, {"password", "p&w"}}));
    EXPECT_EQ(decodeJson<GetSharedContentRequest>(encodeJson(fetch)), fetch);

    // The record holds a plain path but encodes it as a file URL, and an empty password is still
    // written as an empty string rather than left out.
    const ShareRequest share{"/tmp/3f2a.m3u", ""};
    EXPECT_EQ(json::parse(encodeJson(share)), (json{{"fileURL", "file:///tmp/3f2a.m3u"}, {"password", ""}}));
    EXPECT_EQ(decodeJson<ShareRequest>(encodeJson(share)), share);

    // The extra ttl key is ignored on decode, so the answer equals a response built from the
    // ticket alone.
    EXPECT_EQ(decodeJson<ShareResponse>(R"({"ticketId":"XK42","ttl":3600})"), ShareResponse{"XK42"});
}

TEST(ShareRecordsTest, AShareAnswerNeedsATextTicket) {
    const std::vector<DecodingCase> cases = {
        {"as sent",
         [](json&) {
         }},
        {"no ticket", [](json& j) { testing::remove(j, "ticketId"); }, DecodingError::Kind::keyNotFound},
        {"numeric ticket", [](json& j) { j["ticketId"] = 42; }, DecodingError::Kind::typeMismatch,
         "ticketId"},
        {"null ticket", [](json& j) { j["ticketId"] = nullptr; }, DecodingError::Kind::valueNotFound,
         "ticketId"},
        {"a text", [](json& j) { j = "XK42"; }, DecodingError::Kind::typeMismatch},
    };
    // Every case starts from {"ticketId":"XK42"}. Replacing the whole answer with a string fails
    // at the root, so that case expects an empty key path.
    testing::runDecodingCases<ShareResponse>(json{{"ticketId", "XK42"}}, cases);
}

// Each special character is escaped as bytes: a space becomes %20, # becomes %23, % becomes %25, ?
// becomes %3F, and é becomes its two UTF-8 bytes %C3%A9. Slashes stay as they are.
TEST(FileURLTest, PathsBecomeEncodedFileAddresses) {
    const std::pair<const char*, const char*> rows[] = {
        {"/tmp/a.m3u", "file:///tmp/a.m3u"},
        {"/tmp/my list #1.m3u", "file:///tmp/my%20list%20%231.m3u"},
        {"/tmp/100%.m3u", "file:///tmp/100%25.m3u"},
        {"/tmp/été?.m3u", "file:///tmp/%C3%A9t%C3%A9%3F.m3u"},
    };
    for (const auto& [path, url] : rows) {
        EXPECT_EQ(FileURL::fromPath(path), url);
        // Each row is also read back, so every escape must decode to the original path.
        EXPECT_EQ(FileURL::toPath(url), std::filesystem::path(path)) << url;
    }
    // A relative path is resolved against the current directory before it is encoded.
    EXPECT_EQ(FileURL::fromPath("list.m3u"), FileURL::fromPath(std::filesystem::current_path() / "list.m3u"))
        << "a relative path is made absolute";
}

TEST(FileURLTest, OnlyLocalFileAddressesReadAsPaths) {
    // The host "localhost" and an upper-case scheme both still read as a local path.
    EXPECT_EQ(FileURL::toPath("file://localhost/tmp/a.m3u"), std::filesystem::path("/tmp/a.m3u"));
    EXPECT_EQ(FileURL::toPath("FILE:///tmp/a.m3u"), std::filesystem::path("/tmp/a.m3u"));
    // These are refused: no scheme, another scheme or host, an empty path, a query or fragment, an
    // escape that is cut short or not hex, an escaped NUL byte, and a file: address without "//".
    for (const char* url :
         {"", "/tmp/a.m3u", "http://host/a.m3u", "file://host/tmp/a.m3u", "file://", "file:///tmp/a.m3u?x=1",
          "file:///tmp/a.m3u#top", "file:///tmp/%2", "file:///tmp/%zz", "file:///tmp/a%00b", "file:tmp/a"}) {
        EXPECT_FALSE(FileURL::toPath(url)) << url;
    }
}

} // namespace
} // namespace TVKAPI
