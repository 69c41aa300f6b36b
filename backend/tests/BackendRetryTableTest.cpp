/*
 * Runs backend byte requests through the context's client against a scripted server, with the
 * backend interceptor and the data serializer, and checks the whole loop. It checks how many sends
 * reach the server, which waits the context's sleeper records, and what error escapes. Errors that
 * end after the retry decision come out as retryFailed, with the APIError found through findError
 * and the cause through carries. A 204 instead surfaces as the serializer's own badStatus error,
 * because the interceptor stops without an error for it.
 */
#include "backend/APIError.hpp"
#include "backend/BackendDataResponseSerializer.hpp"
#include "backend/BackendRequestInterceptor.hpp"
#include "backend/tests/support/BackendTestContext.hpp"
#include "platform/http/ErrorChain.hpp"

#include <gtest/gtest.h>

namespace TVKAPI {
namespace {

using namespace std::chrono_literals;
using platform::http::findError;
using platform::http::HttpError;
using platform::http::HttpRequest;
using platform::http::testing::ScriptedAnswer;

// A byte request of the backend (picture, shared playlist) against scripted answers: how many times
// it is sent, which waits it asks for, and how it ends.
struct Row {
    const char* name;
    std::vector<ScriptedAnswer> answers;
    // Number of requests the server must have received, retries included.
    std::size_t sends;
    // Waits requested from the sleeper, in order; retries after a 401 add none.
    std::vector<std::chrono::milliseconds> delays;
    std::optional<std::string> bytes;   // success
    std::optional<HttpError::Kind> top; // failure: kind of the error thrown
    std::optional<APIError> apiError;   // failure: the APIError it carries
    // failure: a further error kind the chain must carry, checked only when set.
    std::optional<HttpError::Kind> carried;
};

// Shorthand for a scripted answer with a status and a plain byte body, empty by default.
ScriptedAnswer status(int code, std::string body = "") {
    return ScriptedAnswer::bytes(code, std::move(body));
}

TEST(BackendRetryTableTest, ByteRequestsEndAsThePolicySays) {
    const auto drop = ScriptedAnswer::dropConnection();
    // In the row with two 401s, the first transfer failure is the third retry, so its only wait is
    // 4500 ms and the fourth send's failure ends the request. A 200 with an empty body is sent
    // once and fails with noData and no APIError.
    const Row rows[] = {
        {"transfer failures on every attempt",
         {drop, drop, drop, drop},
         4,
         {1500ms, 3000ms, 4500ms},
         {},
         HttpError::Kind::retryFailed,
         APIError::maxRetryExceeded(),
         HttpError::Kind::transferFailed},
        {"401 four times",
         {status(401), status(401), status(401), status(401)},
         4,
         {},
         {},
         HttpError::Kind::retryFailed,
         APIError::maxRetryExceeded(),
         HttpError::Kind::badStatus},
        {"204", {status(204)}, 1, {}, {}, HttpError::Kind::badStatus, APIError::unexpected(204), {}},
        {"404", {status(404, "missing")}, 1, {}, {}, HttpError::Kind::retryFailed, APIError::notFound(), {}},
        {"500 with a JSON body",
         {ScriptedAnswer::json(500, R"({"error":"boom"})")},
         1,
         {},
         {},
         HttpError::Kind::retryFailed,
         APIError::unexpected(500),
         {}},
        {"two 401 then transfer failures share the count",
         {status(401), status(401), drop, drop},
         4,
         {4500ms},
         {},
         HttpError::Kind::retryFailed,
         APIError::maxRetryExceeded(),
         HttpError::Kind::transferFailed},
        {"a connection closed with nothing sent, then success",
         {drop, status(200, "PNG")},
         2,
         {1500ms},
         "PNG",
         {},
         {},
         {}},
        {"401 then success", {status(401), status(200, "PNG")}, 2, {}, "PNG", {}, {}, {}},
        {"200 with an empty body",
         {status(200)},
         1,
         {},
         {},
         HttpError::Kind::retryFailed,
         {},
         HttpError::Kind::noData},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh context per row, so the server queue, the request count and the recorded waits
        // start empty.
        testing::BackendTestContext context;
        for (const auto& answer : row.answers) {
            context.server.enqueue(answer);
        }
        // Also fresh per row, so its retry count starts at zero.
        BackendRequestInterceptor interceptor(context.credentials.apiCredential);
        const BackendDataResponseSerializer serializer;
        const auto send = [&] {
            return context.client.send(
                HttpRequest::get(context.server.url("/api/picon/channel?indexableName=x")), serializer,
                &interceptor);
        };
        if (row.bytes) {
            EXPECT_EQ(send(), *row.bytes);
        } else {
            const HttpError error = testing::failureOf([&] { send(); });
            EXPECT_EQ(error.kind(), *row.top) << error.what();
            EXPECT_EQ(findError<APIError>(error), row.apiError);
            if (row.carried) {
                EXPECT_TRUE(error.carries(*row.carried)) << error.what();
            }
        }
        EXPECT_EQ(context.server.requestCount(), row.sends);
        EXPECT_EQ(context.sleeper->delays(), row.delays);
        // adapt runs on every attempt, so retried sends carry the header as well.
        for (const auto& request : context.server.requests()) {
            EXPECT_EQ(request.header("Authorization"), "Basic YXBpOnRlc3Q=");
        }
    }
}

// The address has no scheme, so the client fails with invalidAddress before any send, the
// interceptor never counts a retry, and nothing waits.
TEST(BackendRetryTableTest, AnAddressThatDoesNotParseIsNeverSent) {
    testing::BackendTestContext context;
    BackendRequestInterceptor interceptor(context.credentials.apiCredential);
    const HttpError error = testing::failureOf([&] {
        context.client.send(HttpRequest::get("api.example/api/picon/channel"),
                            BackendDataResponseSerializer(), &interceptor);
    });
    EXPECT_TRUE(error.carries(HttpError::Kind::invalidAddress));
    EXPECT_EQ(interceptor.retryCount(), 0);
    EXPECT_TRUE(context.sleeper->delays().empty());
}

// Only status 200, or no response at all, returns the body. Any other status throws badStatus
// carrying that status, success codes such as 201 and 204 included and even with a body present.
// The error's APIError is notFound for 404 and unexpected(status) otherwise.
TEST(BackendDataResponseSerializerTest, TheStatusRuleComesBeforeTheBody) {
    const BackendDataResponseSerializer serializer;
    const auto get = HttpRequest::get("https://a/");
    EXPECT_EQ(serializer.serialize(get, platform::http::HttpResponse{200, {}}, "img", nullptr), "img");
    EXPECT_EQ(serializer.serialize(get, std::nullopt, "img", nullptr), "img");
    for (const long status : {201L, 204L, 301L, 401L, 404L, 500L}) {
        try {
            serializer.serialize(get, platform::http::HttpResponse{status, {}}, "img", nullptr);
            ADD_FAILURE() << status;
        } catch (const HttpError& error) {
            EXPECT_EQ(error.kind(), HttpError::Kind::badStatus);
            EXPECT_EQ(error.status(), status);
            EXPECT_EQ(findError<APIError>(error),
                      status == 404 ? APIError::notFound() : APIError::unexpected(status));
        }
    }
}

} // namespace
} // namespace TVKAPI
