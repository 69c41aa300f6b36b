/*
 * Tests the records used to open a support issue: the request-type enumeration with its raw
 * values, titles and tracker ids, the request that is sent, and the response that names the
 * created issue. Each DecodingCase edits a known-good JSON value and may name the error kind and
 * path that decoding must end with. The callback passed to runDecodingCases inspects the decoded
 * record.
 */
#include "backend/JiraRequestType.hpp"
#include "backend/OpenIssueRequest.hpp"
#include "backend/OpenIssueResponse.hpp"
#include "backend/tests/support/DecodingCase.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace TVKAPI {
namespace {

using nlohmann::json;
using testing::DecodingCase;

// The tracker ids come from a fixed table and do not follow from the raw value: raw 2 maps to "6"
// and raw 4 to "8". In JSON a type is written as its bare raw integer.
TEST(JiraRequestTypeTest, EveryCaseHasItsRawValueTitleAndTrackerId) {
    const struct {
        JiraRequestType type;
        int raw;
        const char* title;
        const char* id;
    } rows[] = {
        {JiraRequestType::technicalSupport, 0, "Technical Support", "1"},
        {JiraRequestType::otherQuestions, 1, "Other questions", "4"},
        {JiraRequestType::reportBug, 2, "Report bug", "6"},
        {JiraRequestType::suggestNewFeature, 3, "Suggest new feature", "7"},
        {JiraRequestType::suggestImprovement, 4, "Suggest improvement", "8"},
    };
    ASSERT_EQ(kAllJiraRequestTypes.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(row.title);
        EXPECT_EQ(kAllJiraRequestTypes[i], row.type) << "listed in the form's order";
        EXPECT_EQ(rawValue(row.type), row.raw);
        EXPECT_EQ(title(row.type), row.title);
        EXPECT_EQ(requestTypeId(row.type), row.id);
        EXPECT_EQ(makeJiraRequestType(row.raw), row.type);
        EXPECT_EQ(encodeJson(row.type), std::to_string(row.raw));
        EXPECT_EQ(decodeJson<JiraRequestType>(std::to_string(row.raw)), row.type);
    }
}

// Outside 0 to 4, makeJiraRequestType returns empty and decoding fails as dataCorrupted; a number
// in quotes or a number with a fraction is typeMismatch.
TEST(JiraRequestTypeTest, OnlyZeroToFourAreCases) {
    for (const std::int64_t raw : {-1LL, 5LL, 6LL, 1000LL}) {
        EXPECT_FALSE(makeJiraRequestType(raw)) << raw;
    }
    const std::pair<const char*, DecodingError::Kind> bad[] = {
        {"5", DecodingError::Kind::dataCorrupted},
        {"-1", DecodingError::Kind::dataCorrupted},
        {"\"2\"", DecodingError::Kind::typeMismatch},
        {"2.5", DecodingError::Kind::typeMismatch},
    };
    for (const auto& [text, kind] : bad) {
        try {
            decodeJson<JiraRequestType>(text);
            ADD_FAILURE() << text << " read";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), kind) << text << ": " << error.what();
        }
    }
}

// Both keys must be texts. A number is typeMismatch at its path, a missing key is keyNotFound and
// null is valueNotFound. Extra keys are ignored, and an object holding only an error message fails
// on the missing keys.
TEST(OpenIssueResponseTest, BothMembersMustBeTexts) {
    const json good = {{"issueId", "10010"}, {"issueKey", "HELP-12"}};
    const std::vector<DecodingCase> cases = {
        {"as sent",
         [](json&) {
         }},
        {"further keys are ignored",
         [](json& j) {
             j["requestTypeId"] = "6";
             j["currentStatus"] = {{"status", "Waiting for support"}};
         }},
        {"numeric id", [](json& j) { j["issueId"] = 10010; }, DecodingError::Kind::typeMismatch, "issueId"},
        {"numeric key", [](json& j) { j["issueKey"] = 12; }, DecodingError::Kind::typeMismatch, "issueKey"},
        {"no id", [](json& j) { testing::remove(j, "issueId"); }, DecodingError::Kind::keyNotFound},
        {"no key", [](json& j) { testing::remove(j, "issueKey"); }, DecodingError::Kind::keyNotFound},
        {"null id", [](json& j) { j["issueId"] = nullptr; }, DecodingError::Kind::valueNotFound, "issueId"},
        {"an error object",
         [](json& j) {
             j = {{"errorMessage", "denied"}};
         },
         DecodingError::Kind::keyNotFound},
        {"an array", [](json& j) { j = json::array({j}); }, DecodingError::Kind::typeMismatch},
    };
    // Each case that decodes must give the same two texts, since no successful edit touches them.
    testing::runDecodingCases<OpenIssueResponse>(good, cases,
                                                 [](const DecodingCase&, const OpenIssueResponse& r) {
                                                     EXPECT_EQ(r, (OpenIssueResponse{"10010", "HELP-12"}));
                                                 });
}

// The type is encoded as raw 3, and each attachment path becomes a file URL with the space written
// as %20. Decoding the expected JSON gives back an equal request.
TEST(OpenIssueRequestTest, CodesEveryFieldUnderItsName) {
    const OpenIssueRequest request{
        "ana@example.org",
        "Summary",
        "Text",
        JiraRequestType::suggestNewFeature,
        {{"Logs.zip", "/tmp/support files/Logs.zip"}, {"DeviceInfo.txt", "/tmp/DeviceInfo.txt"}}};
    const json expected = {
        {"email", "ana@example.org"},
        {"summary", "Summary"},
        {"description", "Text"},
        {"requestType", 3},
        {"attachments",
         {{{"name", "Logs.zip"}, {"fileURL", "file:///tmp/support%20files/Logs.zip"}},
          {{"name", "DeviceInfo.txt"}, {"fileURL", "file:///tmp/DeviceInfo.txt"}}}},
    };
    EXPECT_EQ(json::parse(encodeJson(request)), expected);
    EXPECT_EQ(decodeJson<OpenIssueRequest>(expected.dump()), request);

    // An empty attachment list is encoded as [] and still decodes.
    const OpenIssueRequest empty{"a@b.c", "", "", JiraRequestType::technicalSupport, {}};
    EXPECT_EQ(json::parse(encodeJson(empty)).at("attachments"), json::array());
    EXPECT_EQ(decodeJson<OpenIssueRequest>(encodeJson(empty)), empty) << "no attachments is valid";
}

// The good JSON comes from encode, so every case starts from the exact shape encode writes. Each
// top-level key is required. Inside an attachment, fileURL is required and must be a file URL, so
// a web address fails as dataCorrupted.
TEST(OpenIssueRequestTest, EveryFieldIsRequired) {
    const json good = json::parse(
        encodeJson(OpenIssueRequest{"a@b.c", "s", "d", JiraRequestType::reportBug, {{"n", "/tmp/x.txt"}}}));
    std::vector<DecodingCase> cases;
    for (const char* key : {"email", "summary", "description", "requestType", "attachments"}) {
        cases.push_back({key, [key](json& j) { testing::remove(j, key); }, DecodingError::Kind::keyNotFound});
    }
    cases.push_back({"attachment without file", [](json& j) { j["attachments"][0].erase("fileURL"); },
                     DecodingError::Kind::keyNotFound, "attachments[0]"});
    cases.push_back({"attachment with a web address",
                     [](json& j) { j["attachments"][0]["fileURL"] = "https://example.org/x.txt"; },
                     DecodingError::Kind::dataCorrupted, "attachments[0].fileURL"});
    cases.push_back({"request type as text", [](json& j) { j["requestType"] = "reportBug"; },
                     DecodingError::Kind::typeMismatch, "requestType"});
    testing::runDecodingCases<OpenIssueRequest>(good, cases);
}

} // namespace
} // namespace TVKAPI
