// 100 sequential poster look-ups of a film grid through RemoteMovieService against a loopback backend
// that keeps connections open, side by side in one run, best of five rounds each:
// - today's form: one connection per call (a fresh client for each, as each call had fresh handles);
// - the new form: one client whose connection stays open between calls.
// Plain HTTP: the loopback server here has no certificate; over HTTPS each new connection also pays a
// TLS handshake, so the gap only widens. Prints both times, the connections used and the ratio.

#include "backend/APIServiceMapping.hpp"
#include "backend/Credentials.hpp"
#include "backend/LocalServiceEnvironmentMapping.hpp"
#include "backend/RemoteMovieService.hpp"
#include "platform/http/HttpClient.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using platform::http::HttpClient;
using platform::http::testing::LoopbackServer;
using platform::http::testing::ScriptedAnswer;

constexpr int lookups = 100;
constexpr int rounds = 5;

struct Outcome {
    double milliseconds;
    std::size_t connections;
};

Outcome run(LoopbackServer& server, const std::shared_ptr<const TVKAPI::APIServiceMapping>& mapping,
            bool oneClient) {
    const TVKAPI::Credentials credentials{"YXBpOmJlbmNo", "amlyYTpiZW5jaA=="};
    const auto before = server.requestCount();
    std::optional<HttpClient> shared;
    if (oneClient)
        shared.emplace();
    const auto start = Clock::now();
    for (int i = 0; i < lookups; ++i) {
        std::optional<HttpClient> own;
        if (!oneClient)
            own.emplace();
        TVKAPI::RemoteMovieService service(mapping, credentials, oneClient ? *shared : *own);
        service.getMoviePoster({"Film " + std::to_string(i), {}, {}, {}, {}});
    }
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
    shared.reset();
    const auto requests = server.requests();
    std::set<int> ports;
    for (auto r = requests.begin() + static_cast<std::ptrdiff_t>(before); r != requests.end(); ++r)
        ports.insert(r->remotePort);
    return {elapsed.count(), ports.size()};
}

} // namespace

int main() {
    LoopbackServer server(LoopbackServer::Options{.keepAlive = true});
    server.setFallback(ScriptedAnswer::json(200, R"({"posterUrl":"https://images.example.com/p.jpg"})"));
    const auto mapping = std::make_shared<TVKAPI::APIServiceMapping>(
        TVKAPI::LocalServiceEnvironmentMapping(server.baseUrl(), server.baseUrl() + "/desk"));
    Outcome today{1e300, 0};
    Outcome reused{1e300, 0};
    for (int round = 0; round < rounds; ++round) {
        const auto a = run(server, mapping, false);
        const auto b = run(server, mapping, true);
        if (a.milliseconds < today.milliseconds)
            today = a;
        if (b.milliseconds < reused.milliseconds)
            reused = b;
    }
    std::printf("%d sequential poster look-ups over loopback HTTP (best of %d, side by side)\n", lookups,
                rounds);
    std::printf("  today's form, a connection per call:  %8.1f ms  %3zu connections\n", today.milliseconds,
                today.connections);
    std::printf("  new form, connections kept:           %8.1f ms  %3zu connections\n", reused.milliseconds,
                reused.connections);
    std::printf("  ratio today / new: %.2f (target >= 3.00)\n", today.milliseconds / reused.milliseconds);
    return 0;
}
