#include "platform/http/DataResponseSerializer.hpp"
#include "platform/http/HttpClient.hpp"
#include "platform/http/HttpError.hpp"
#include "platform/http/HttpRequest.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/http/tests/support/TestCertificate.hpp"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace platform::http {
namespace {

using testing::LoopbackServer;
using testing::ScriptedAnswer;

std::set<int> connectionsOf(const LoopbackServer& server) {
    std::set<int> ports;
    for (const auto& request : server.requests()) {
        ports.insert(request.remotePort);
    }
    return ports;
}

// The server outlives the client, whose connections close first.
class ConnectionReuseTest : public ::testing::Test {
protected:
    LoopbackServer server{LoopbackServer::Options{.keepAlive = true}};
    std::optional<HttpClient> client{std::in_place};
    DataResponseSerializer bytes;

    void TearDown() override { client.reset(); }
};

TEST_F(ConnectionReuseTest, SequentialCallsShareOneConnection) {
    server.setFallback(ScriptedAnswer::json(200, R"({"posterUrl":"https://i/p.jpg"})"));
    for (int i = 0; i < 100; ++i) {
        auto request = i % 2 == 0 ? HttpRequest::get(server.url("/api/movie/poster"))
                                  : HttpRequest::json(HttpMethod::post, server.url("/api/movie"), "{}");
        ASSERT_EQ(client->send(std::move(request), bytes), R"({"posterUrl":"https://i/p.jpg"})");
    }
    EXPECT_EQ(server.requestCount(), 100u);
    EXPECT_EQ(connectionsOf(server).size(), 1u);
}

TEST_F(ConnectionReuseTest, NothingButTheConnectionCarriesOver) {
    server.setFallback(ScriptedAnswer::bytes(200, "ok"));
    auto first = HttpRequest::json(HttpMethod::put, server.url("/first"), "{\"a\":1}");
    first.headers.set("Authorization", "Basic c2VjcmV0");
    client->send(std::move(first), bytes);
    client->send(HttpRequest::get(server.url("/second")), bytes);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].body, "");
    EXPECT_FALSE(requests[1].header("Authorization")) << "headers belong to their own request";
    EXPECT_FALSE(requests[1].header("Content-Type"));
    EXPECT_EQ(connectionsOf(server).size(), 1u);
}

// A request whose kept connection closes before any answer goes out again on a fresh one, once.
TEST_F(ConnectionReuseTest, AKeptConnectionTheServerClosedIsReplaced) {
    server.enqueue(ScriptedAnswer::bytes(200, "one"));
    server.enqueue(ScriptedAnswer::dropConnection());
    server.setFallback(ScriptedAnswer::bytes(200, "again"));
    EXPECT_EQ(client->send(HttpRequest::get(server.url("/1")), bytes), "one");
    EXPECT_EQ(client->send(HttpRequest::get(server.url("/2")), bytes), "again");
    EXPECT_EQ(client->send(HttpRequest::get(server.url("/3")), bytes), "again");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2].target, "/2");
    EXPECT_NE(requests[2].remotePort, requests[1].remotePort);
    EXPECT_EQ(requests[3].remotePort, requests[2].remotePort);
}

TEST_F(ConnectionReuseTest, ThreadsAtOnceEachGetAConnectionAndKeepIt) {
    server.setFallback(ScriptedAnswer::bytes(200, "same"));
    std::vector<std::thread> threads;
    std::atomic<int> answered{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                if (client->send(HttpRequest::get(server.url("/t" + std::to_string(t))), bytes) == "same") {
                    ++answered;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(answered.load(), 100);
    EXPECT_LE(connectionsOf(server).size(), 8u) << "a handful, not one per call";
}

// Over TLS the kept connection also saves the handshake; the client trusts the server's own
// certificate only because it is given as its authority.
class TlsConnectionReuseTest : public ::testing::Test {
protected:
    HttpClient clientTrusting(std::optional<std::filesystem::path> authorities) {
        HttpClient::Configuration configuration;
        configuration.certificateAuthorities = std::move(authorities);
        return HttpClient(std::move(configuration));
    }

    testing::TestCertificate certificate;
    LoopbackServer server{LoopbackServer::Options{.keepAlive = true, .tls = &certificate}};
    DataResponseSerializer bytes;
};

TEST_F(TlsConnectionReuseTest, SequentialCallsShareOneVerifiedConnection) {
    ASSERT_EQ(server.baseUrl().rfind("https://127.0.0.1:", 0), 0u);
    server.setFallback(ScriptedAnswer::json(200, R"({"posterUrl":"https://i/p.jpg"})"));
    std::optional<HttpClient> client(clientTrusting(certificate.certificateFile()));
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(client->send(HttpRequest::get(server.url("/api/movie/poster")), bytes),
                  R"({"posterUrl":"https://i/p.jpg"})");
    }
    client.reset();
    EXPECT_EQ(server.requestCount(), 100u);
    EXPECT_EQ(connectionsOf(server).size(), 1u);
}

TEST_F(TlsConnectionReuseTest, ACertificateNoAuthorityVouchesForIsRefused) {
    server.setFallback(ScriptedAnswer::bytes(200, "never"));
    const testing::TestCertificate stranger;
    for (const auto& authorities :
         {std::optional<std::filesystem::path>(), std::optional(stranger.certificateFile())}) {
        auto client = clientTrusting(authorities);
        try {
            client.send(HttpRequest::get(server.url("/")), bytes);
            ADD_FAILURE() << "the unverified server was answered";
        } catch (const HttpError& error) {
            EXPECT_EQ(error.kind(), HttpError::Kind::transferFailed);
        }
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace
} // namespace platform::http
