/*
 * Exercises RemoteShareService, which fetches a shared playlist by ticket and password and uploads
 * a playlist file to get a ticket. Fetches are GETs that carry the ticket and password as
 * percent-encoded query values replacing any query on the configured address. Their failures map
 * statuses to APIError values, and no error text may reveal the ticket, the password or the
 * address. Uploads are multipart POSTs with a password part and a file part typed by extension.
 * Unusable files fail before any request, and only a successful status with a string ticketId
 * gives a ticket. ScratchFolder supplies real files on disk for the uploads.
 */
#include "backend/RemoteShareService.hpp"

#include "backend/APIError.hpp"
#include "backend/tests/support/BackendTestContext.hpp"
#include "backend/tests/support/ScratchFolder.hpp"
#include "platform/http/ErrorChain.hpp"

#include <gtest/gtest.h>

namespace TVKAPI {
namespace {

using platform::http::findError;
using platform::http::HttpError;
using platform::http::testing::ScriptedAnswer;

// A minimal playlist, which the fetch must return byte for byte and which the upload must send as
// the file content.
constexpr const char* kPlaylist = "#EXTM3U\n#EXTINF:-1 tvg-id=\"cnn\",CNN\nhttp://s/cnn\n";

class RemoteShareServiceTest : public ::testing::Test {
protected:
    testing::BackendTestContext context;
    testing::ScratchFolder folder;
    RemoteShareService service{context.mapping, context.credentials, context.client};
};

// Ticket and password go into the query as ticketId and uniqueId. "&", "=", "#" and "+" are
// encoded, so a value cannot add its own parameters, and a non-ASCII character is encoded as its
// UTF-8 bytes. A literal "%20" becomes "%2520", and empty values still send both keys.
TEST_F(RemoteShareServiceTest, TicketAndPasswordTravelEncodedInTheQuery) {
    const struct {
        const char* ticket;
        const char* password;
        const char* query;
    } rows[] = {
        {"AB12CD", "secret", "ticketId=AB12CD&uniqueId=secret"},
        {"my ticket", "my pass word", "ticketId=my%20ticket&uniqueId=my%20pass%20word"},
        {"a&uniqueId=x", "p=1&q#2+3", "ticketId=a%26uniqueId%3Dx&uniqueId=p%3D1%26q%232%2B3"},
        {"", "", "ticketId=&uniqueId="},
        {"ü/?", "%20", "ticketId=%C3%BC%2F%3F&uniqueId=%2520"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.query);
        context.server.enqueue(ScriptedAnswer::bytes(200, kPlaylist, "audio/x-mpegurl"));
        EXPECT_EQ(service.getSharedContent({row.ticket, row.password}), kPlaylist);
        const auto request = context.server.requests().back();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.path, "/api/m3u/share");
        EXPECT_EQ(request.query, row.query);
        EXPECT_EQ(request.header("Authorization"), "Basic YXBpOnRlc3Q=");
    }
}

TEST_F(RemoteShareServiceTest, AQueryOfTheTableIsReplaced) {
    // The copied mapping gets a retrieve address that already has a query. That query is dropped
    // rather than merged, so neither the old uniqueId nor debug reaches the server.
    auto mapping = std::make_shared<APIServiceMapping>(*context.mapping);
    mapping->setShareRetrieveURL(context.server.url("/api/m3u/share?uniqueId=old&debug=1"));
    const RemoteShareService withQuery(mapping, context.credentials, context.client);
    context.server.enqueue(ScriptedAnswer::bytes(200, kPlaylist));
    withQuery.getSharedContent({"T1", "pw"});
    EXPECT_EQ(context.server.requests().at(0).target, "/api/m3u/share?ticketId=T1&uniqueId=pw");
}

TEST_F(RemoteShareServiceTest, AFetchFailsByTheBackendRule) {
    // A 404 maps to notFound, while 403 and 204 map to unexpected with their status. An empty 200
    // carries no APIError, only noData. Each row sends exactly one request.
    const struct {
        ScriptedAnswer answer;
        std::optional<APIError> carried;
    } rows[] = {
        {ScriptedAnswer::bytes(404, "no such ticket"), APIError::notFound()},
        {ScriptedAnswer::bytes(403, "wrong password"), APIError::unexpected(403)},
        {ScriptedAnswer::bytes(204, ""), APIError::unexpected(204)},
        {ScriptedAnswer::bytes(200, ""), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer.status);
        context.server.enqueue(row.answer);
        const auto before = context.server.requestCount();
        const HttpError error = testing::failureOf([&] { service.getSharedContent({"T1", "pw"}); });
        EXPECT_EQ(context.server.requestCount(), before + 1) << "not retried";
        EXPECT_EQ(findError<APIError>(error), row.carried) << error.what();
        if (!row.carried) {
            EXPECT_TRUE(error.carries(HttpError::Kind::noData)) << error.what();
        }
    }
}

// The password travels in the address; no failure may show it, nor the ticket.
TEST_F(RemoteShareServiceTest, NoFailureTextCarriesTheAddress) {
    const std::string ticket = "TICKET-7f3a";
    const std::string password = "hunter2-secret";
    // Searches the text of the whole error chain for the ticket, the password, the query key and
    // the loopback host.
    auto check = [&](const HttpError& error) {
        const std::string text = testing::chainText(error);
        EXPECT_EQ(text.find(ticket), std::string::npos) << text;
        EXPECT_EQ(text.find(password), std::string::npos) << text;
        EXPECT_EQ(text.find("uniqueId"), std::string::npos) << text;
        EXPECT_EQ(text.find("127.0.0.1"), std::string::npos) << text;
    };

    context.server.enqueue(ScriptedAnswer::bytes(404, ""));
    check(testing::failureOf([&] { service.getSharedContent({ticket, password}); }));

    // Four dropped connections use up one attempt plus three retries, which ends in
    // maxRetryExceeded.
    for (int i = 0; i < 4; ++i) {
        context.server.enqueue(ScriptedAnswer::dropConnection());
    }
    const HttpError lost = testing::failureOf([&] { service.getSharedContent({ticket, password}); });
    EXPECT_EQ(findError<APIError>(lost), APIError::maxRetryExceeded());
    check(lost);

    auto mapping = std::make_shared<APIServiceMapping>(*context.mapping);
    // The unclosed bracket makes the address unparsable, so the call fails with invalidAddress
    // before sending. Its text must still hide the ticket and password.
    mapping->setShareRetrieveURL("http://[::1");
    const RemoteShareService broken(mapping, context.credentials, context.client);
    const HttpError invalid = testing::failureOf([&] { broken.getSharedContent({ticket, password}); });
    EXPECT_TRUE(invalid.carries(HttpError::Kind::invalidAddress)) << invalid.what();
    check(invalid);
}

TEST_F(RemoteShareServiceTest, AShareUploadsThePasswordAndTheFile) {
    const auto file = folder.write("3f2a9c.m3u", kPlaylist);
    context.server.enqueue(ScriptedAnswer::json(200, R"({"ticketId":"XK42","expires":"tomorrow"})"));

    // The password's "&" and "=" are kept raw, because the password travels as a form part rather
    // than in the query.
    EXPECT_EQ(service.share({file, "pass & word=1"}).ticketId, "XK42");

    const auto request = context.server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/m3u/share/file");
    EXPECT_EQ(request.header("Authorization"), "Basic YXBpOnRlc3Q=");
    // rfind with position 0 tests for a prefix. value_or("") turns a missing header into a failed
    // check instead of an exception.
    EXPECT_EQ(request.header("Content-Type").value_or("").rfind("multipart/form-data; boundary=", 0), 0u);
    // The password part comes first and has no file name. The file part carries the file's base
    // name and a content type derived from its extension.
    ASSERT_EQ(request.parts.size(), 2u);
    EXPECT_EQ(request.parts[0].name, "password");
    EXPECT_FALSE(request.parts[0].fileName);
    EXPECT_EQ(request.parts[0].content, "pass & word=1");
    EXPECT_EQ(request.parts[1].name, "file");
    EXPECT_EQ(request.parts[1].fileName, "3f2a9c.m3u");
    EXPECT_EQ(request.parts[1].contentType, "audio/x-mpegurl");
    EXPECT_EQ(request.parts[1].content, kPlaylist);
    EXPECT_EQ(request.query, "") << "the password stays out of the upload's address";
}

TEST_F(RemoteShareServiceTest, TheFilePartIsTypedByItsExtension) {
    // The extension is matched without regard to case, and an unknown extension falls back to
    // application/octet-stream.
    const std::pair<const char*, const char*> rows[] = {
        {"list.m3u8", "application/vnd.apple.mpegurl"},
        {"LIST.M3U", "audio/x-mpegurl"},
        {"list.txt", "text/plain"},
        {"list.php", "application/octet-stream"},
    };
    for (const auto& [name, type] : rows) {
        context.server.enqueue(ScriptedAnswer::json(200, R"({"ticketId":"T"})"));
        service.share({folder.write(name, kPlaylist), "pw"});
        const auto part = context.server.requests().back().parts.at(1);
        EXPECT_EQ(part.fileName, name);
        EXPECT_EQ(part.contentType, type) << name;
    }
}

// An empty password is still sent as its own part with empty content, so the upload always has two
// parts.
TEST_F(RemoteShareServiceTest, AnEmptyPasswordIsStillAPart) {
    context.server.enqueue(ScriptedAnswer::json(200, R"({"ticketId":"T"})"));
    service.share({folder.write("a.m3u", kPlaylist), ""});
    const auto parts = context.server.requests().at(0).parts;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "password");
    EXPECT_EQ(parts[0].content, "");
}

// A file with no extension, one ending in a bare dot, a missing file and a directory all fail with
// multipartEncoding. The server records no request, and the error text leaves out the folder path.
TEST_F(RemoteShareServiceTest, AFileThatCannotBeSentFailsBeforeAnythingIsSent) {
    folder.write("noextension", kPlaylist);
    folder.write("bare.", kPlaylist);
    std::filesystem::create_directory(folder.path() / "folder.m3u");
    for (const auto& file : {folder.path() / "noextension", folder.path() / "bare.",
                             folder.path() / "missing.m3u", folder.path() / "folder.m3u"}) {
        const HttpError error = testing::failureOf([&] { service.share({file, "pw"}); });
        EXPECT_TRUE(error.carries(HttpError::Kind::multipartEncoding)) << file << ": " << error.what();
        EXPECT_EQ(testing::chainText(error).find(folder.path().string()), std::string::npos)
            << "paths stay out of the text";
    }
    EXPECT_EQ(context.server.requestCount(), 0u);
}

TEST_F(RemoteShareServiceTest, OnlyASuccessfulAnswerGivesATicket) {
    const auto file = folder.write("a.m3u", kPlaylist);
    // Each row lists the answers to queue, then either the expected ticket or the failure kind and
    // status. Unlike the programme calls, an upload with an error status fails with badStatus even
    // when the body holds a ticketId. A 401 is retried once with no wait step checked here.
    const struct {
        const char* name;
        std::vector<ScriptedAnswer> answers;
        std::optional<std::string> ticket;
        HttpError::Kind failure;
        std::optional<long> status;
    } rows[] = {
        {"created", {ScriptedAnswer::json(201, R"({"ticketId":"C1"})")}, "C1", {}, {}},
        {"an error status with a ticket body",
         {ScriptedAnswer::json(500, R"({"ticketId":"X"})")},
         {},
         HttpError::Kind::badStatus,
         500},
        {"refused",
         {ScriptedAnswer::json(413, R"({"message":"too big"})")},
         {},
         HttpError::Kind::badStatus,
         413},
        {"401 is retried at once",
         {ScriptedAnswer::json(401, ""), ScriptedAnswer::json(200, R"({"ticketId":"R"})")},
         "R",
         {},
         {}},
        {"no ticket", {ScriptedAnswer::json(200, R"({"ticket":"X"})")}, {}, HttpError::Kind::decoding, 200},
        {"a numeric ticket",
         {ScriptedAnswer::json(200, R"({"ticketId":7})")},
         {},
         HttpError::Kind::decoding,
         200},
        {"not JSON", {ScriptedAnswer::bytes(200, "OK")}, {}, HttpError::Kind::decoding, 200},
        {"empty", {ScriptedAnswer::json(200, "")}, {}, HttpError::Kind::noData, 200},
        {"204", {ScriptedAnswer::json(204, "")}, {}, HttpError::Kind::noData, 204},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& answer : row.answers) {
            context.server.enqueue(answer);
        }
        const auto before = context.server.requestCount();
        if (row.ticket) {
            EXPECT_EQ(service.share({file, "pw"}).ticketId, *row.ticket);
        } else {
            const HttpError error = testing::failureOf([&] { service.share({file, "pw"}); });
            EXPECT_TRUE(error.carries(row.failure)) << error.what();
            EXPECT_EQ(error.status(), row.status) << error.what();
        }
        // The number of requests equals the number of answers queued. So the 401 row costs exactly
        // one extra request, and every failure row sends only one.
        EXPECT_EQ(context.server.requestCount() - before, row.answers.size());
    }
}

// After a dropped connection, the second request carries both parts again, including the full file
// content.
TEST_F(RemoteShareServiceTest, ALostUploadIsSentAgainWhole) {
    const auto file = folder.write("a.m3u", kPlaylist);
    context.server.enqueue(ScriptedAnswer::dropConnection());
    context.server.enqueue(ScriptedAnswer::json(200, R"({"ticketId":"again"})"));
    EXPECT_EQ(service.share({file, "pw"}).ticketId, "again");
    const auto requests = context.server.requests();
    ASSERT_EQ(requests.size(), 2u);
    ASSERT_EQ(requests[1].parts.size(), 2u);
    EXPECT_EQ(requests[1].parts[1].content, kPlaylist);
}

} // namespace
} // namespace TVKAPI
