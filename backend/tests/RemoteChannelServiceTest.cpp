/*
 * Tests how RemoteChannelService builds a channel picture address and fetches the picture through
 * a shared test context. The context supplies a service mapping, credentials, an HTTP client, a
 * scripted local server and a recording sleeper. Building the address percent-encodes the
 * indexable name into a single query parameter and replaces any query the mapping held. An address
 * that is not HTTP is rejected before anything is sent. Fetching sends an authorised GET and
 * returns the body bytes unchanged, and it maps statuses, empty bodies, lost connections and
 * cancellation onto HttpError kinds and APIError values.
 */
#include "backend/RemoteChannelService.hpp"

#include "backend/APIError.hpp"
#include "backend/tests/support/BackendTestContext.hpp"
#include "platform/http/ErrorChain.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace TVKAPI {
namespace {

using namespace std::chrono_literals;
using platform::http::CancellationToken;
using platform::http::findError;
using platform::http::HttpError;
using platform::http::testing::ScriptedAnswer;

// gtest builds a new fixture for every test, so server queues, recorded requests and sleeper
// delays start empty each time.
class RemoteChannelServiceTest : public ::testing::Test {
protected:
    testing::BackendTestContext context;
    // Declared after context because members are built in declaration order, and the service is
    // made from context's members.
    RemoteChannelService service{context.mapping, context.credentials, context.client};
};

TEST_F(RemoteChannelServiceTest, ThePictureAddressHasOnlyTheEncodedIndexableName) {
    // Spaces become %20 and the reserved characters & = + # / ? % are all escaped, so the name
    // stays one parameter value. Non-ASCII text is encoded as its UTF-8 bytes (é gives %C3%A9),
    // and an empty name still yields the key with an empty value.
    const std::pair<const char*, const char*> rows[] = {
        {"bbc.uk", "indexableName=bbc.uk"},
        {"BBC One HD", "indexableName=BBC%20One%20HD"},
        {"", "indexableName="},
        {"a&b=c+d#e/f?g%h", "indexableName=a%26b%3Dc%2Bd%23e%2Ff%3Fg%25h"},
        {"Télé 1", "indexableName=T%C3%A9l%C3%A9%201"},
    };
    for (const auto& [name, query] : rows) {
        EXPECT_EQ(service.getChannelPiconURL({name}), context.server.url("/api/picon/channel?") + query)
            << name;
    }
    // Building the address is pure string work, so the server must have seen nothing.
    EXPECT_EQ(context.server.requestCount(), 0u) << "building the address contacts nobody";
}

TEST_F(RemoteChannelServiceTest, AQueryOfTheTableIsReplaced) {
    // Copying the mapping confines the changed picture address to this one service.
    auto mapping = std::make_shared<APIServiceMapping>(*context.mapping);
    // The configured address carries its own query and fragment. The checks below show that both
    // are dropped and only indexableName is kept, in the built address and in the request actually
    // sent.
    mapping->setPiconsURL(context.server.url("/api/picon/channel?size=large&indexableName=x#top"));
    const RemoteChannelService withQuery(mapping, context.credentials, context.client);

    EXPECT_EQ(withQuery.getChannelPiconURL({"cnn"}),
              context.server.url("/api/picon/channel?indexableName=cnn"));
    context.server.enqueue(ScriptedAnswer::bytes(200, "png"));
    withQuery.getChannelPicon({"cnn"});
    EXPECT_EQ(context.server.requests().at(0).target, "/api/picon/channel?indexableName=cnn");
}

TEST_F(RemoteChannelServiceTest, AnAddressThatIsNotHttpFailsBeforeAnythingIsSent) {
    // A bare word, an ftp address and an empty string all count as not HTTP.
    for (const char* address : {"picons", "ftp://host/api/picon/channel", ""}) {
        auto mapping = std::make_shared<APIServiceMapping>(*context.mapping);
        mapping->setPiconsURL(address);
        const RemoteChannelService broken(mapping, context.credentials, context.client);
        // The address builder must fail with invalidAddress as its own kind, while the fetch only
        // has to carry that kind somewhere in its error chain.
        EXPECT_EQ(testing::failureOf([&] { broken.getChannelPiconURL({"cnn"}); }).kind(),
                  HttpError::Kind::invalidAddress)
            << address;
        EXPECT_TRUE(testing::failureOf([&] {
                        broken.getChannelPicon({"cnn"});
                    }).carries(HttpError::Kind::invalidAddress))
            << address;
    }
    // No iteration reached the server, so the address is checked before any request is sent.
    EXPECT_EQ(context.server.requestCount(), 0u);
}

TEST_F(RemoteChannelServiceTest, ThePictureIsFetchedWithTheBackendAuthorisation) {
    // The literal contains \0 characters, so its length is given explicitly; a plain C-string
    // constructor would stop at the first one, and the test would no longer prove that binary data
    // survives.
    const std::string picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    context.server.enqueue(ScriptedAnswer::bytes(200, picture, "image/png"));

    EXPECT_EQ(service.getChannelPicon({"BBC One"}), picture) << "the bytes come back unchanged";

    const auto request = context.server.requests().at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/api/picon/channel?indexableName=BBC%20One");
    // The header must hold the Basic value for the context's backend credentials, and the no-check
    // token header that the tracker requests carry must be absent.
    EXPECT_EQ(request.header("Authorization"), "Basic YXBpOnRlc3Q=");
    EXPECT_FALSE(request.header("X-Atlassian-Token"));
    EXPECT_TRUE(request.body.empty());
}

TEST_F(RemoteChannelServiceTest, AnEmptyIndexableNameIsSentAllTheSame) {
    context.server.enqueue(ScriptedAnswer::bytes(200, "gif"));
    EXPECT_EQ(service.getChannelPicon({""}), "gif");
    // An empty name is not refused; it produces the key with an empty value.
    EXPECT_EQ(context.server.requests().at(0).target, "/api/picon/channel?indexableName=");
}

TEST_F(RemoteChannelServiceTest, AnswersOtherThanAPictureFailByTheBackendRule) {
    // Each row scripts the answers for one fetch and gives the number of requests it must take and
    // what the error must carry. A 404 maps to notFound, other codes including 204 map to
    // unexpected(status), and an empty 200 maps to noData. Four 401 answers, one try plus three
    // immediate retries, end in maxRetryExceeded.
    const struct {
        const char* name;
        std::vector<ScriptedAnswer> answers;
        std::optional<APIError> carried;
        std::optional<HttpError::Kind> kind;
        std::size_t requests;
    } rows[] = {
        {"404", {ScriptedAnswer::bytes(404, "none")}, APIError::notFound(), {}, 1},
        {"500", {ScriptedAnswer::bytes(500, "oops")}, APIError::unexpected(500), {}, 1},
        {"204 is not retried", {ScriptedAnswer::bytes(204, "")}, APIError::unexpected(204), {}, 1},
        {"200 without a body", {ScriptedAnswer::bytes(200, "")}, {}, HttpError::Kind::noData, 1},
        {"401 four times",
         {ScriptedAnswer::bytes(401, ""), ScriptedAnswer::bytes(401, ""), ScriptedAnswer::bytes(401, ""),
          ScriptedAnswer::bytes(401, "")},
         APIError::maxRetryExceeded(),
         {},
         4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& answer : row.answers) {
            context.server.enqueue(answer);
        }
        // The rows share one server whose count keeps growing, so each row measures the
        // difference.
        const auto before = context.server.requestCount();
        const HttpError error = testing::failureOf([&] { service.getChannelPicon({"cnn"}); });
        EXPECT_EQ(context.server.requestCount() - before, row.requests);
        if (row.carried) {
            EXPECT_EQ(findError<APIError>(error), row.carried) << error.what();
        }
        if (row.kind) {
            EXPECT_TRUE(error.carries(*row.kind)) << error.what();
        }
    }
    // Retries after 401 happen without a delay, unlike the lost-connection retries tested next.
    EXPECT_TRUE(context.sleeper->delays().empty()) << "none of these waits before retrying";
}

TEST_F(RemoteChannelServiceTest, LostConnectionsAreRetriedAfterGrowingWaits) {
    // The drop is retried after 1500 ms and the 401 is retried at once, and the third answer
    // succeeds, so exactly one delay is recorded.
    context.server.enqueue(ScriptedAnswer::dropConnection());
    context.server.enqueue(ScriptedAnswer::bytes(401, ""));
    context.server.enqueue(ScriptedAnswer::bytes(200, "jpg"));
    EXPECT_EQ(service.getChannelPicon({"cnn"}), "jpg");
    EXPECT_EQ(context.sleeper->delays(), (std::vector<std::chrono::milliseconds>{1500ms}));

    // Four drops exhaust the retries. The sleeper keeps the earlier 1500 ms entry, and this call
    // adds 1500, 3000 and 4500 ms, growing by 1500 ms per retry, with no wait after the fourth
    // failure.
    for (int i = 0; i < 4; ++i) {
        context.server.enqueue(ScriptedAnswer::dropConnection());
    }
    const HttpError error = testing::failureOf([&] { service.getChannelPicon({"cnn"}); });
    EXPECT_EQ(findError<APIError>(error), APIError::maxRetryExceeded());
    EXPECT_EQ(context.sleeper->delays(),
              (std::vector<std::chrono::milliseconds>{1500ms, 1500ms, 3000ms, 4500ms}));
}

TEST_F(RemoteChannelServiceTest, CancellingStopsARequestInFlight) {
    // The server holds this answer until release(), so the request is still in flight when the
    // other thread cancels.
    context.server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::bytes(200, "late")));
    CancellationToken token;
    std::thread canceller([&] {
        // Waiting for the server to see the request ensures the token cancels a request in flight
        // rather than one not yet sent.
        context.server.waitForRequests(1);
        token.cancel();
    });
    const HttpError error = testing::failureOf([&] { service.getChannelPicon({"cnn"}, token); });
    // The thread is joined before release(), so the held answer is only freed after the client has
    // already given up.
    canceller.join();
    context.server.release();
    EXPECT_EQ(error.kind(), HttpError::Kind::cancelled);
    // A cancelled fetch is not retried: exactly one request reached the server.
    EXPECT_EQ(context.server.requestCount(), 1u);
}

} // namespace
} // namespace TVKAPI
