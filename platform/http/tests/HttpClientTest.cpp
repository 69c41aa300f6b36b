#include "platform/http/HttpClient.hpp"

#include "platform/http/CancellationToken.hpp"
#include "platform/http/DataResponseSerializer.hpp"
#include "platform/http/DecodingResponseSerializer.hpp"
#include "platform/http/ErrorChain.hpp"
#include "platform/http/HttpError.hpp"
#include "platform/http/SystemSleeper.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/http/tests/support/RecordingSleeper.hpp"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace platform::http {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;
using testing::RecordingSleeper;
using testing::ScriptedAnswer;

// Adapts each attempt by stamping its number, and answers retries from a script.
class ScriptedInterceptor : public RequestInterceptor {
public:
    explicit ScriptedInterceptor(std::vector<RetryDecision> decisions)
        : m_decisions(std::move(decisions)) {}

    HttpRequest adapt(HttpRequest request) override {
        request.headers.set("X-Attempt", std::to_string(++adapted));
        return request;
    }

    RetryDecision retry(const HttpRequest&, const std::optional<HttpResponse>& latestResponse,
                        const HttpError& failure) override {
        seenStatuses.push_back(latestResponse ? latestResponse->status : 0);
        seenKinds.push_back(failure.kind());
        if (m_decisions.empty()) {
            return RetryDecision::doNotRetry();
        }
        RetryDecision decision = m_decisions.front();
        m_decisions.erase(m_decisions.begin());
        return decision;
    }

    int adapted = 0;
    std::vector<long> seenStatuses;
    std::vector<HttpError::Kind> seenKinds;

private:
    std::vector<RetryDecision> m_decisions;
};

HttpError failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const HttpError& error) {
        return error;
    }
    throw std::logic_error("the call did not fail");
}

class HttpClientTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingSleeper> sleeper = std::make_shared<RecordingSleeper>();
    HttpClient client{HttpClient::Configuration{.sleeper = sleeper}};
    LoopbackServer server;
    DataResponseSerializer bytes;
};

TEST_F(HttpClientTest, GetGivesTheBodyAndSendsNoHeaderOfItsOwn) {
    server.enqueue(ScriptedAnswer::bytes(200, std::string("\x89PNG\0raw", 8), "image/png"));
    const std::string body = client.send(HttpRequest::get(server.url("/picon?indexableName=a%20b")), bytes);

    EXPECT_EQ(body, std::string("\x89PNG\0raw", 8));
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/picon?indexableName=a%20b");
    EXPECT_FALSE(request.header("Authorization"));
    EXPECT_FALSE(request.header("Cookie"));
    EXPECT_FALSE(request.header("Expect"));
}

TEST_F(HttpClientTest, JsonBodiesGoWithTheirMethodAndContentType) {
    for (const auto method : {HttpMethod::post, HttpMethod::put}) {
        server.enqueue(ScriptedAnswer::json(200, "{}"));
        client.send(HttpRequest::json(method, server.url("/api/programme"), R"({"channel":"bbc"})"), bytes);
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[1].method, "PUT");
    for (const auto& request : requests) {
        EXPECT_EQ(request.body, R"({"channel":"bbc"})");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.headerCount("Content-Type"), 1u);
    }
}

TEST_F(HttpClientTest, TheLastAnswerAfterARedirectCounts) {
    ScriptedAnswer redirect = ScriptedAnswer::bytes(302, "");
    redirect.headers = {{"Location", "/elsewhere"}};
    server.enqueue(redirect);
    server.enqueue(ScriptedAnswer::bytes(200, "final"));
    EXPECT_EQ(client.send(HttpRequest::get(server.url("/first")), bytes), "final");
    EXPECT_EQ(server.requests().at(1).path, "/elsewhere");
}

TEST_F(HttpClientTest, RedirectsToOtherSchemesAreRefused) {
    ScriptedAnswer redirect = ScriptedAnswer::bytes(302, "");
    redirect.headers = {{"Location", "file:///etc/passwd"}};
    server.enqueue(redirect);
    const HttpError error = failureOf([&] { client.send(HttpRequest::get(server.url("/first")), bytes); });
    EXPECT_EQ(error.kind(), HttpError::Kind::transferFailed);
}

TEST_F(HttpClientTest, AddressesThatAreNotHttpFailBeforeAnythingIsSent) {
    for (const std::string url :
         {"", "not an address", "ftp://127.0.0.1/x", "file:///etc/passwd", "http://", "/relative"}) {
        ScriptedInterceptor interceptor({});
        const HttpError error = failureOf([&] { client.send(HttpRequest::get(url), bytes, &interceptor); });
        EXPECT_EQ(error.kind(), HttpError::Kind::invalidAddress) << url;
        ASSERT_EQ(interceptor.seenStatuses.size(), 1u) << url;
        EXPECT_EQ(interceptor.seenStatuses[0], 0) << "no answer for " << url;
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, AConnectionClosedWithoutAnAnswerIsALostConnection) {
    server.enqueue(ScriptedAnswer::dropConnection());
    const HttpError error = failureOf([&] { client.send(HttpRequest::get(server.url("/x")), bytes); });
    EXPECT_EQ(error.kind(), HttpError::Kind::transferFailed);
    EXPECT_EQ(error.curlCode(), static_cast<int>(CURLE_GOT_NOTHING));
    EXPECT_TRUE(error.connectionLost());
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(HttpClientTest, ARefusedConnectionIsATransferFailure) {
    // A port bound but never listened on refuses connections, and stays ours while the socket lives.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";

    const HttpError error = failureOf([&] { client.send(HttpRequest::get(url), bytes); });
    close(fd);
    EXPECT_EQ(error.kind(), HttpError::Kind::transferFailed);
    EXPECT_EQ(error.curlCode(), static_cast<int>(CURLE_COULDNT_CONNECT));
    EXPECT_FALSE(error.connectionLost());
}

TEST_F(HttpClientTest, EveryRetryDecisionIsFollowed) {
    server.enqueue(ScriptedAnswer::bytes(500, "busy"));
    server.enqueue(ScriptedAnswer::dropConnection());
    server.enqueue(ScriptedAnswer::bytes(200, "done"));
    ScriptedInterceptor interceptor({RetryDecision::retry(), RetryDecision::retryWithDelay(2500ms)});
    // A serializer that wants status 200, so the 500 is a failure too.
    DecodingResponseSerializer<std::string> only200([](const std::string& body) { return body; }, {}, {},
                                                    [](long status) { return status == 200; });

    EXPECT_EQ(client.send(HttpRequest::get(server.url("/x")), only200, &interceptor), "done");
    EXPECT_EQ(interceptor.adapted, 3);
    EXPECT_EQ(interceptor.seenStatuses, (std::vector<long>{500, 0}));
    EXPECT_EQ(interceptor.seenKinds,
              (std::vector<HttpError::Kind>{HttpError::Kind::badStatus, HttpError::Kind::transferFailed}));
    EXPECT_EQ(sleeper->delays(), (std::vector<std::chrono::milliseconds>{2500ms}));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].header("X-Attempt"), "3");
}

TEST_F(HttpClientTest, DoNotRetryEndsWithTheFailureItself) {
    server.enqueue(ScriptedAnswer::bytes(200, ""));
    ScriptedInterceptor interceptor({RetryDecision::doNotRetry()});
    const HttpError error =
        failureOf([&] { client.send(HttpRequest::get(server.url("/x")), bytes, &interceptor); });
    EXPECT_EQ(error.kind(), HttpError::Kind::noData);
    EXPECT_EQ(error.status(), 200);
}

TEST_F(HttpClientTest, DoNotRetryWithErrorCarriesBothErrors) {
    server.enqueue(ScriptedAnswer::bytes(200, ""));
    ScriptedInterceptor interceptor(
        {RetryDecision::doNotRetryWithError(std::make_exception_ptr(std::out_of_range("given up")))});
    const HttpError error =
        failureOf([&] { client.send(HttpRequest::get(server.url("/x")), bytes, &interceptor); });
    EXPECT_EQ(error.kind(), HttpError::Kind::retryFailed);
    EXPECT_TRUE(findError<std::out_of_range>(error));
    const auto underlying = findError<HttpError>(error.underlying());
    ASSERT_TRUE(underlying);
    EXPECT_EQ(underlying->kind(), HttpError::Kind::noData);
    EXPECT_TRUE(error.carries(HttpError::Kind::noData));
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(HttpClientTest, ASerializerFailureOfAnotherTypeArrivesAsADecodingFailure) {
    server.enqueue(ScriptedAnswer::json(200, "{}"));
    DecodingResponseSerializer<int> failing(
        [](const std::string&) -> int { throw std::domain_error("bad"); });
    const HttpError error = failureOf([&] { client.send(HttpRequest::get(server.url("/x")), failing); });
    EXPECT_EQ(error.kind(), HttpError::Kind::decoding);
    EXPECT_TRUE(findError<std::domain_error>(error));
}

TEST_F(HttpClientTest, CancellingAWaitingTransferEndsItAtOnce) {
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::bytes(200, "late")));
    CancellationToken cancellation;
    ScriptedInterceptor interceptor({RetryDecision::retry()});
    std::thread canceller([&] {
        server.waitForRequests(1);
        cancellation.cancel();
    });
    const HttpError error = failureOf(
        [&] { client.send(HttpRequest::get(server.url("/x")), bytes, &interceptor, cancellation); });
    canceller.join();
    EXPECT_EQ(error.kind(), HttpError::Kind::cancelled);
    EXPECT_TRUE(interceptor.seenKinds.empty()) << "a cancelled request is not offered for retry";
}

TEST_F(HttpClientTest, CancellingDuringARetryWaitEndsTheRequest) {
    server.enqueue(ScriptedAnswer::dropConnection());
    CancellationToken cancellation;
    sleeper->setOnSleep([&] { cancellation.cancel(); });
    ScriptedInterceptor interceptor({RetryDecision::retryWithDelay(1500ms)});
    const HttpError error = failureOf(
        [&] { client.send(HttpRequest::get(server.url("/x")), bytes, &interceptor, cancellation); });
    EXPECT_EQ(error.kind(), HttpError::Kind::cancelled);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(HttpClientTest, AnAlreadyCancelledRequestSendsNothing) {
    CancellationToken cancellation;
    cancellation.cancel();
    const HttpError error =
        failureOf([&] { client.send(HttpRequest::get(server.url("/x")), bytes, nullptr, cancellation); });
    EXPECT_EQ(error.kind(), HttpError::Kind::cancelled);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, ErrorTextsNeverShowTheAddressOrTheHeaders) {
    const std::string secretQuery = "/share?ticketId=T1&uniqueId=s3cret-pass";
    server.enqueue(ScriptedAnswer::bytes(200, ""));
    server.enqueue(ScriptedAnswer::dropConnection());
    server.enqueue(ScriptedAnswer::json(200, "not json"));
    DecodingResponseSerializer<int> decoding(
        [](const std::string& body) -> int { throw std::runtime_error("cannot read " + body); });
    std::vector<HttpError> errors;
    auto request = HttpRequest::get(server.url(secretQuery));
    request.headers.set("Authorization", "Basic c2VjcmV0LWNyZWRlbnRpYWw=");
    errors.push_back(failureOf([&] { client.send(request, bytes); }));
    errors.push_back(failureOf([&] { client.send(request, bytes); }));
    errors.push_back(failureOf([&] { client.send(request, decoding); }));
    errors.push_back(
        failureOf([&] { client.send(HttpRequest::get("ftp://user:pw@host/s3cret-pass"), bytes); }));
    for (const auto& error : errors) {
        const std::string text = error.what();
        EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
        EXPECT_EQ(text.find("127.0.0.1"), std::string::npos) << text;
        EXPECT_EQ(text.find("c2VjcmV0"), std::string::npos) << text;
        EXPECT_EQ(text.find("not json"), std::string::npos) << text;
    }
}

TEST_F(HttpClientTest, OneClientServesManyThreadsAtOnce) {
    server.setFallback(ScriptedAnswer::bytes(200, "same"));
    std::vector<std::thread> threads;
    std::atomic<int> answered{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            auto request = HttpRequest::get(server.url("/t" + std::to_string(i)));
            if (client.send(request, bytes) == "same") {
                ++answered;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(answered.load(), 8);
    EXPECT_EQ(server.requestCount(), 8u);
}

TEST(SystemSleeperTest, CancellationWakesAWaitEarly) {
    auto sleeper = SystemSleeper();
    CancellationToken cancellation;
    std::thread canceller([&] { cancellation.cancel(); });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(sleeper.sleep(std::chrono::hours(1), cancellation));
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::minutes(1));
}

TEST(SystemSleeperTest, AnUncancelledWaitReturnsTrue) {
    EXPECT_TRUE(SystemSleeper().sleep(0ms, CancellationToken()));
}

TEST(CancellationTokenTest, CopiesShareTheFlagAndCallbacksRunOnce) {
    CancellationToken token;
    const CancellationToken copy = token;
    int calls = 0;
    {
        const auto registration = copy.onCancel([&] { ++calls; });
        token.cancel();
        token.cancel();
    }
    EXPECT_TRUE(copy.isCancelled());
    EXPECT_EQ(calls, 1);
    const auto late = copy.onCancel([&] { ++calls; });
    EXPECT_EQ(calls, 2) << "registering on a fired token runs the callback at once";
    EXPECT_FALSE(CancellationToken().isCancelled());
}

TEST(CancellationTokenTest, ADroppedRegistrationIsNotCalled) {
    CancellationToken token;
    int calls = 0;
    {
        const auto registration = token.onCancel([&] { ++calls; });
    }
    token.cancel();
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace platform::http
