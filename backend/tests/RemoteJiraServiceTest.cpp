/*
 * Tests RemoteJiraService's three-step opening of an issue: a JSON create request, a multipart
 * upload of the attachments as temporary files, and a JSON attach request listing the returned
 * temporary ids. All three steps are POSTed with the tracker's credentials and a no-check token
 * header. Each step starts only after the previous one succeeds and takes its input from the
 * previous answer: the issueId goes into the attach path and the temporary ids into the attach
 * body. Tests script the server's answers in that order, then inspect the recorded targets,
 * headers, bodies and multipart parts. Failure tests check which step ended the sequence, the
 * HttpError kind and status, and that nothing was retried or delayed.
 */
#include "backend/RemoteJiraService.hpp"

#include "backend/tests/support/BackendTestContext.hpp"
#include "backend/tests/support/ScratchFolder.hpp"
#include "platform/http/ErrorChain.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace TVKAPI {
namespace {

using nlohmann::json;
using platform::http::CancellationToken;
using platform::http::findError;
using platform::http::HttpError;
using platform::http::testing::RecordedRequest;
using platform::http::testing::ScriptedAnswer;

// The create answer gives issueId and issueKey as strings, and openIssue returns these two values.
constexpr const char* kCreated = R"({"issueId":"10010","issueKey":"HELP-12","requestTypeId":"6",
  "_links":{"web":"https://desk.example/HELP-12"}})";
// The ids are not in sorted order, so the attach body {temp-b, temp-a} shows that they are passed
// on in the answer's order rather than sorted.
constexpr const char* kUploaded = R"({"temporaryAttachments":[
  {"temporaryAttachmentId":"temp-b","fileName":"Logs.zip"},
  {"temporaryAttachmentId":"temp-a","fileName":"DeviceInfo.txt"}]})";
// An upload answer with no ids lets the attach step run with an empty list.
constexpr const char* kNoUploads = R"({"temporaryAttachments":[]})";
// The attach answer's content is not inspected; a later test shows that any JSON will do.
constexpr const char* kAttached = R"({"comment":{"id":"1"},"attachments":{"size":2}})";

class RemoteJiraServiceTest : public ::testing::Test {
protected:
    // Both files are really written to the scratch folder so the upload can read them. The zip
    // content contains \0 and has an explicit length of 12, so it checks that binary file data
    // travels unchanged.
    OpenIssueRequest requestWithAttachments() const {
        return OpenIssueRequest{"ana@example.org",
                                "Guide is empty",
                                "Since yesterday\nno programmes.",
                                JiraRequestType::reportBug,
                                {{"Logs.zip", folder.write("Logs.zip", std::string("PK\3\4zip\0data", 12))},
                                 {"DeviceInfo.txt", folder.write("DeviceInfo.txt", "model: tablet\n")}}};
    }

    OpenIssueRequest
    requestWithoutAttachments(JiraRequestType type = JiraRequestType::technicalSupport) const {
        return OpenIssueRequest{"ana@example.org", "Hello", "Question", type, {}};
    }

    // Shared by all three steps: POST, exactly one Authorization header holding the tracker's
    // credentials (not the backend's), and the no-check token header.
    void expectTrackerHeaders(const RecordedRequest& request) const {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.header("Authorization"), "Basic amlyYTp0ZXN0");
        EXPECT_EQ(request.headerCount("Authorization"), 1u);
        EXPECT_EQ(request.header("X-Atlassian-Token"), "no-check");
    }

    // Declared before folder and service because members are constructed in declaration order, and
    // the service is built from context's members.
    testing::BackendTestContext context;
    testing::ScratchFolder folder;
    RemoteJiraService service{context.mapping, context.credentials, context.client};
};

TEST_F(RemoteJiraServiceTest, ASupportRequestIsCreatedUploadedAndAttachedInThatOrder) {
    context.server.enqueue(ScriptedAnswer::json(201, kCreated));
    context.server.enqueue(ScriptedAnswer::json(201, kUploaded));
    context.server.enqueue(ScriptedAnswer::json(200, kAttached));

    const OpenIssueResponse response = service.openIssue(requestWithAttachments());
    EXPECT_EQ(response, (OpenIssueResponse{"10010", "HELP-12"}));

    const auto requests = context.server.requests();
    ASSERT_EQ(requests.size(), 3u);

    const auto& create = requests[0];
    expectTrackerHeaders(create);
    EXPECT_EQ(create.target, "/desk/rest/servicedeskapi/request");
    EXPECT_EQ(create.header("Content-Type"), "application/json");
    // The service desk id is fixed at "1" and a bug report maps to request type "6". The email
    // travels as raiseOnBehalfOf, while summary and description sit under requestFieldValues.
    EXPECT_EQ(json::parse(create.body),
              (json{{"serviceDeskId", "1"},
                    {"requestTypeId", "6"},
                    {"requestFieldValues",
                     {{"summary", "Guide is empty"}, {"description", "Since yesterday\nno programmes."}}},
                    {"raiseOnBehalfOf", "ana@example.org"}}));

    const auto& upload = requests[1];
    expectTrackerHeaders(upload);
    // The upload goes to the temporary-file endpoint of the same desk id "1" that the create body
    // named.
    EXPECT_EQ(upload.target, "/desk/rest/servicedeskapi/servicedesk/1/attachTemporaryFile");
    // rfind(prefix, 0) returns 0 only when the header starts with the prefix, so any boundary
    // value passes.
    EXPECT_EQ(upload.header("Content-Type").value_or("").rfind("multipart/form-data; boundary=", 0), 0u);
    ASSERT_EQ(upload.parts.size(), 2u);
    EXPECT_EQ(upload.parts[0].name, "file");
    EXPECT_EQ(upload.parts[0].fileName, "Logs.zip");
    // Each part's content type follows its file extension: .zip gives application/zip and .txt
    // gives text/plain.
    EXPECT_EQ(upload.parts[0].contentType, "application/zip");
    EXPECT_EQ(upload.parts[0].content, std::string("PK\3\4zip\0data", 12));
    EXPECT_EQ(upload.parts[1].name, "file");
    EXPECT_EQ(upload.parts[1].fileName, "DeviceInfo.txt");
    EXPECT_EQ(upload.parts[1].contentType, "text/plain");
    EXPECT_EQ(upload.parts[1].content, "model: tablet\n");

    const auto& attach = requests[2];
    expectTrackerHeaders(attach);
    // The attach path embeds the issueId from the create answer, not the issueKey.
    EXPECT_EQ(attach.target, "/desk/rest/servicedeskapi/request/10010/attachment");
    EXPECT_EQ(attach.header("Content-Type"), "application/json");
    EXPECT_EQ(json::parse(attach.body),
              (json{{"temporaryAttachmentIds", {"temp-b", "temp-a"}}, {"public", false}}))
        << "the ids keep the answer's order";
}

TEST_F(RemoteJiraServiceTest, TheRequestTypeSelectsTheTrackerId) {
    // The ids are fixed strings per type and not consecutive, so the mapping cannot be derived
    // from enum order.
    const std::pair<JiraRequestType, const char*> rows[] = {
        {JiraRequestType::technicalSupport, "1"},   {JiraRequestType::otherQuestions, "4"},
        {JiraRequestType::reportBug, "6"},          {JiraRequestType::suggestNewFeature, "7"},
        {JiraRequestType::suggestImprovement, "8"},
    };
    for (const auto& [type, id] : rows) {
        context.server.enqueue(ScriptedAnswer::json(201, kCreated));
        context.server.enqueue(ScriptedAnswer::json(201, kNoUploads));
        context.server.enqueue(ScriptedAnswer::json(200, "{}"));
        service.openIssue(requestWithoutAttachments(type));
        // Each call sends three requests and requests() keeps every one so far, so the latest
        // call's create request is the third from the end.
        const auto create = context.server.requests().at(context.server.requestCount() - 3);
        const json body = json::parse(create.body);
        EXPECT_EQ(body.at("requestTypeId"), id);
        EXPECT_FALSE(body.contains("email")) << "the address travels as raiseOnBehalfOf only";
        EXPECT_FALSE(body.contains("requestType"));
    }
}

// Even without attachments the upload is sent as an empty multipart request, and the attach step
// gets an empty id list.
TEST_F(RemoteJiraServiceTest, WithoutAttachmentsAllThreeRequestsAreStillSent) {
    context.server.enqueue(ScriptedAnswer::json(201, kCreated));
    context.server.enqueue(ScriptedAnswer::json(201, kNoUploads));
    context.server.enqueue(ScriptedAnswer::json(200, kAttached));

    EXPECT_EQ(service.openIssue(requestWithoutAttachments()).issueKey, "HELP-12");

    const auto requests = context.server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].target, "/desk/rest/servicedeskapi/servicedesk/1/attachTemporaryFile");
    EXPECT_EQ(requests[1].header("Content-Type").value_or("").rfind("multipart/form-data", 0), 0u);
    EXPECT_TRUE(requests[1].parts.empty());
    EXPECT_EQ(json::parse(requests[2].body),
              (json{{"temporaryAttachmentIds", json::array()}, {"public", false}}));
}

TEST_F(RemoteJiraServiceTest, TheIssueIdIsOnePathSegment) {
    // The issue id is percent-encoded into exactly one path segment. Slashes, ?, #, spaces and
    // even a bare ".." are escaped, so the id can neither climb the path nor add a query.
    const std::pair<const char*, const char*> rows[] = {
        {"10010", "/desk/rest/servicedeskapi/request/10010/attachment"},
        {"../../servicedesk/1", "/desk/rest/servicedeskapi/request/..%2F..%2Fservicedesk%2F1/attachment"},
        {"..", "/desk/rest/servicedeskapi/request/%2E%2E/attachment"},
        {"1?x=y#z", "/desk/rest/servicedeskapi/request/1%3Fx%3Dy%23z/attachment"},
        {"a b", "/desk/rest/servicedeskapi/request/a%20b/attachment"},
    };
    for (const auto& [id, target] : rows) {
        // dump() makes each id a valid JSON string whatever characters it holds.
        context.server.enqueue(ScriptedAnswer::json(201, json{{"issueId", id}, {"issueKey", "K"}}.dump()));
        context.server.enqueue(ScriptedAnswer::json(201, kNoUploads));
        context.server.enqueue(ScriptedAnswer::json(200, "{}"));
        // The returned issueId is the unescaped text from the answer; only the path is encoded.
        EXPECT_EQ(service.openIssue(requestWithoutAttachments()).issueId, id)
            << "returned as the tracker sent it";
        // back() is the attach request, the last of the three.
        EXPECT_EQ(context.server.requests().back().target, target) << id;
    }
}

// Which step fails, how, and what the caller gets; the steps after a failure are never sent.
TEST_F(RemoteJiraServiceTest, AFailingStepEndsTheSequence) {
    // A row gives the scripted answers, the number of requests that must reach the server, the
    // HttpError kind, and the status, if any. A failing create reports decoding with its status
    // even for 400 or 401, while the upload and attach steps report badStatus for error codes. A
    // numeric issueId is refused, so it must be a string, and neither a 401 nor a lost connection
    // is retried here.
    const struct {
        const char* name;
        std::vector<ScriptedAnswer> answers;
        std::size_t sent;
        HttpError::Kind failure;
        std::optional<long> status;
    } rows[] = {
        {"refused create (error object)",
         {ScriptedAnswer::json(400, R"({"errorMessage":"no such customer","i18nErrorMessage":{}})")},
         1,
         HttpError::Kind::decoding,
         400},
        {"numeric issue id",
         {ScriptedAnswer::json(201, R"({"issueId":10010,"issueKey":"HELP-1"})")},
         1,
         HttpError::Kind::decoding,
         201},
        {"no issue key",
         {ScriptedAnswer::json(201, R"({"issueId":"10010"})")},
         1,
         HttpError::Kind::decoding,
         201},
        {"401 is not retried",
         {ScriptedAnswer::json(401, R"({"message":"denied"})")},
         1,
         HttpError::Kind::decoding,
         401},
        {"empty create", {ScriptedAnswer::json(201, "")}, 1, HttpError::Kind::noData, 201},
        {"create not JSON", {ScriptedAnswer::bytes(200, "<html>")}, 1, HttpError::Kind::decoding, 200},
        {"lost create is not retried",
         {ScriptedAnswer::dropConnection()},
         1,
         HttpError::Kind::transferFailed,
         {}},
        {"upload refused",
         {ScriptedAnswer::json(201, kCreated), ScriptedAnswer::json(413, R"({"temporaryAttachments":[]})")},
         2,
         HttpError::Kind::badStatus,
         413},
        {"upload answer without attachments",
         {ScriptedAnswer::json(201, kCreated), ScriptedAnswer::json(200, R"({"files":[]})")},
         2,
         HttpError::Kind::decoding,
         200},
        {"upload element without file name",
         {ScriptedAnswer::json(201, kCreated),
          ScriptedAnswer::json(200, R"({"temporaryAttachments":[{"temporaryAttachmentId":"t"}]})")},
         2,
         HttpError::Kind::decoding,
         200},
        {"empty upload answer",
         {ScriptedAnswer::json(201, kCreated), ScriptedAnswer::json(204, "")},
         2,
         HttpError::Kind::noData,
         204},
        {"attach refused",
         {ScriptedAnswer::json(201, kCreated), ScriptedAnswer::json(201, kNoUploads),
          ScriptedAnswer::json(400, R"({"errorMessage":"bad ids"})")},
         3,
         HttpError::Kind::badStatus,
         400},
        {"attach not JSON",
         {ScriptedAnswer::json(201, kCreated), ScriptedAnswer::json(201, kNoUploads),
          ScriptedAnswer::bytes(200, "done")},
         3,
         HttpError::Kind::decoding,
         200},
        {"empty attach answer",
         {ScriptedAnswer::json(201, kCreated), ScriptedAnswer::json(201, kNoUploads),
          ScriptedAnswer::json(200, "")},
         3,
         HttpError::Kind::noData,
         200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A server of its own per row, so a stray request cannot eat the next row's answers.
        testing::BackendTestContext fresh;
        const RemoteJiraService tracker(fresh.mapping, fresh.credentials, fresh.client);
        for (const auto& answer : row.answers) {
            fresh.server.enqueue(answer);
        }
        // The fallback answers any request beyond the scripted ones, so a step that wrongly runs
        // after the failure is counted by requestCount.
        fresh.server.setFallback(ScriptedAnswer::json(200, kCreated));
        const HttpError error = testing::failureOf([&] { tracker.openIssue(requestWithoutAttachments()); });
        EXPECT_EQ(error.kind(), row.failure) << error.what();
        // The lost-connection row has no status, so both sides are empty optionals there.
        EXPECT_EQ(error.status(), row.status) << error.what();
        EXPECT_EQ(fresh.server.requestCount(), row.sent);
        EXPECT_TRUE(fresh.sleeper->delays().empty());
    }
}

TEST_F(RemoteJiraServiceTest, AnyJsonAnswerToTheAttachStepWillDo) {
    // The attach answer may be JSON of any shape, including an array or null; the rows above show
    // that an empty or non-JSON answer still fails.
    for (const char* answer : {"{}", "[]", "null", R"({"unexpected":true})"}) {
        context.server.enqueue(ScriptedAnswer::json(201, kCreated));
        context.server.enqueue(ScriptedAnswer::json(201, kNoUploads));
        context.server.enqueue(ScriptedAnswer::json(200, answer));
        EXPECT_EQ(service.openIssue(requestWithoutAttachments()).issueId, "10010") << answer;
    }
}

TEST_F(RemoteJiraServiceTest, AnAttachmentThatCannotBeReadStopsAfterTheCreatedRequest) {
    auto request = requestWithAttachments();
    // The file has no extension, and encoding the upload then fails with multipartEncoding. By
    // then the create request has already succeeded, so the issue exists but the upload is never
    // sent.
    request.attachments.push_back({"Extra", folder.write("README", "no extension")});
    context.server.enqueue(ScriptedAnswer::json(201, kCreated));

    const HttpError error = testing::failureOf([&] { service.openIssue(request); });
    EXPECT_EQ(error.kind(), HttpError::Kind::multipartEncoding);
    EXPECT_EQ(context.server.requestCount(), 1u) << "only the create request went out";

    // A file that does not exist fails the same way at encoding. The second create raises the
    // count to 2, and again no upload goes out.
    request.attachments.back().fileURL = folder.path() / "gone.txt";
    context.server.enqueue(ScriptedAnswer::json(201, kCreated));
    EXPECT_EQ(testing::failureOf([&] { service.openIssue(request); }).kind(),
              HttpError::Kind::multipartEncoding);
    EXPECT_EQ(context.server.requestCount(), 2u);
}

TEST_F(RemoteJiraServiceTest, CancellingDuringTheUploadStopsBeforeTheAttachStep) {
    context.server.enqueue(ScriptedAnswer::json(201, kCreated));
    // The upload answer is held, and the attach step would still get the fallback answer, so the
    // count alone shows whether the attach step ran after cancelling.
    context.server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(201, kUploaded)));
    context.server.setFallback(ScriptedAnswer::json(200, kAttached));
    CancellationToken token;
    std::thread canceller([&] {
        // Two requests seen means the upload has reached the server before the token is cancelled.
        context.server.waitForRequests(2);
        token.cancel();
    });
    const HttpError error = testing::failureOf([&] { service.openIssue(requestWithAttachments(), token); });
    canceller.join();
    context.server.release();
    EXPECT_EQ(error.kind(), HttpError::Kind::cancelled);
    // Cancellation during the upload stops the sequence before the attach step; no third request
    // arrives.
    EXPECT_EQ(context.server.requestCount(), 2u);
}

TEST_F(RemoteJiraServiceTest, AnAddressThatIsNotHttpFailsTheStep) {
    auto mapping = std::make_shared<APIServiceMapping>(*context.mapping);
    // Only the upload address is changed to text without a scheme, so the create request still
    // goes out and the upload step fails with invalidAddress before sending.
    mapping->setAttachJiraTemporaryFile("desk.example/rest/servicedeskapi/servicedesk");
    const RemoteJiraService broken(mapping, context.credentials, context.client);
    context.server.enqueue(ScriptedAnswer::json(201, kCreated));
    const HttpError error = testing::failureOf([&] { broken.openIssue(requestWithoutAttachments()); });
    EXPECT_EQ(error.kind(), HttpError::Kind::invalidAddress);
    EXPECT_EQ(context.server.requestCount(), 1u);
}

} // namespace
} // namespace TVKAPI
