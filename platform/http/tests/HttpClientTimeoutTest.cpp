/*
 * Checks that the client's idle limit applies to each attempt on its own and only to silence, not
 * to how long the whole answer takes. The first test uses a server that accepts connections but
 * never answers, plus an interceptor that grants two retries. It expects three connections, a
 * timed-out transfer error, and a total time of at least three full limits. The second test serves
 * a raw socket that sends one body byte every 100 ms. The whole answer then takes longer than the
 * 400 ms limit, yet no single gap reaches it, so the full body must arrive.
 */
#include "platform/http/DataResponseSerializer.hpp"
#include "platform/http/HttpClient.hpp"
#include "platform/http/HttpError.hpp"
#include "platform/http/tests/support/RecordingSleeper.hpp"
#include "platform/http/tests/support/SilentServer.hpp"

#include <arpa/inet.h>
#include <chrono>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace platform::http {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Grants `retries` immediate retries, then lets the failure stand.
class CountingInterceptor : public RequestInterceptor {
public:
    explicit CountingInterceptor(int retries)
        : m_retries(retries) {}
    RetryDecision retry(const HttpRequest&, const std::optional<HttpResponse>&, const HttpError&) override {
        // The count is compared before it is decremented, so with 2 the calls see 2, 1, 0: retry,
        // retry, then stop, giving three attempts in all.
        return m_retries-- > 0 ? RetryDecision::retry() : RetryDecision::doNotRetry();
    }

private:
    int m_retries;
};

HttpClient clientWithIdleLimit(std::chrono::milliseconds limit) {
    return HttpClient(HttpClient::Configuration{.idleTimeout = limit,
                                                .sleeper = std::make_shared<testing::RecordingSleeper>()});
}

TEST(HttpClientTimeoutTest, EachAttemptAtASilentServerEndsAtTheIdleLimit) {
    testing::SilentServer silent;
    const HttpClient client = clientWithIdleLimit(300ms);
    CountingInterceptor interceptor(2);
    const auto started = Clock::now();
    try {
        client.send(HttpRequest::get(silent.url("/x")), DataResponseSerializer(), &interceptor);
        FAIL() << "a silent server answered";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::transferFailed);
        // The curl code must be the time-out one, so the idle limit ended the attempt rather than
        // a refused or reset connection.
        EXPECT_EQ(error.curlCode(), static_cast<int>(CURLE_OPERATION_TIMEDOUT));
    }
    const auto elapsed = Clock::now() - started;
    EXPECT_EQ(silent.connectionCount(), 3u);
    // 3 attempts × 300 ms = 900 ms, the least time possible if no attempt is cut short.
    EXPECT_GE(elapsed, 900ms) << "three attempts, each given its whole limit";
    EXPECT_LT(elapsed, 5s) << "no attempt waits for another limit than the one given";
}

TEST(HttpClientTimeoutTest, AServerThatKeepsSendingSlowlyIsNotCutOff) {
    // A raw socket, so that nothing buffers the answer: a byte every 100 ms for a second.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address has port 0, so bind takes any free port; getsockname below reads back the
    // port that was chosen.
    socklen_t size = sizeof(address);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    std::thread trickle([listener] {
        const int connection = accept(listener, nullptr, nullptr);
        char request[4096];
        (void)!read(connection, request, sizeof(request));
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n";
        (void)!write(connection, head.data(), head.size());
        for (int i = 0; i < 10; ++i) {
            // Each gap of 100 ms stays well under the 400 ms limit, while the ten gaps add up to
            // about a second, more than twice the limit.
            std::this_thread::sleep_for(100ms);
            (void)!write(connection, "x", 1);
        }
        close(connection);
    });
    const HttpClient client = clientWithIdleLimit(400ms);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/slow";
    std::string body;
    EXPECT_NO_THROW(body = client.send(HttpRequest::get(url), DataResponseSerializer()));
    // The writer thread is joined before the listener is closed, since the thread's accept uses
    // that descriptor.
    trickle.join();
    close(listener);
    EXPECT_EQ(body, "xxxxxxxxxx") << "a second of answer, never 400 ms without a byte";
}

} // namespace
} // namespace platform::http
