// 100 sequential poster look-ups of a film grid through RemoteMovieService against a loopback backend
// that keeps connections open, side by side in one run, best of five rounds each:
// - today's form: one connection per call (a fresh client for each, as each call had fresh handles);
// - the new form: one client whose connection stays open between calls.
// Over HTTPS (the backend's case: a certificate made at run time, which the clients take as their only
// authority, peers verified as always) and, for comparison, over plain HTTP. Prints both times, the
// connections used and the ratio, with the load average.

#include "backend/APIServiceMapping.hpp"
#include "backend/Credentials.hpp"
#include "backend/LocalServiceEnvironmentMapping.hpp"
#include "backend/RemoteMovieService.hpp"
#include "platform/http/HttpClient.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/http/tests/support/TestCertificate.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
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
            bool oneClient, const HttpClient::Configuration& configuration) {
    const TVKAPI::Credentials credentials{"YXBpOmJlbmNo", "amlyYTpiZW5jaA=="};
    const auto before = server.requestCount();
    std::optional<HttpClient> shared;
    if (oneClient)
        shared.emplace(configuration);
    const auto start = Clock::now();
    for (int i = 0; i < lookups; ++i) {
        std::optional<HttpClient> own;
        if (!oneClient)
            own.emplace(configuration);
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

double loadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = 0;
    file >> load;
    return load;
}

void compare(const char* label, const LoopbackServer::Options& options,
             const HttpClient::Configuration& configuration) {
    LoopbackServer server(options);
    server.setFallback(ScriptedAnswer::json(200, R"({"posterUrl":"https://images.example.com/p.jpg"})"));
    const auto mapping = std::make_shared<TVKAPI::APIServiceMapping>(
        TVKAPI::LocalServiceEnvironmentMapping(server.baseUrl(), server.baseUrl() + "/desk"));
    Outcome today{1e300, 0};
    Outcome reused{1e300, 0};
    for (int round = 0; round < rounds; ++round) {
        const auto a = run(server, mapping, false, configuration);
        const auto b = run(server, mapping, true, configuration);
        if (a.milliseconds < today.milliseconds)
            today = a;
        if (b.milliseconds < reused.milliseconds)
            reused = b;
    }
    std::printf("%d sequential poster look-ups over loopback %s (best of %d, side by side, load %.1f)\n",
                lookups, label, rounds, loadAverage());
    std::printf("  today's form, a connection per call:  %8.1f ms  %3zu connections\n", today.milliseconds,
                today.connections);
    std::printf("  new form, connections kept:           %8.1f ms  %3zu connections\n", reused.milliseconds,
                reused.connections);
    std::printf("  ratio today / new: %.2f%s\n", today.milliseconds / reused.milliseconds,
                options.tls != nullptr ? " (target >= 3.00)" : "");
}

} // namespace

int main() {
    const platform::http::testing::TestCertificate certificate;
    HttpClient::Configuration trusting;
    trusting.certificateAuthorities = certificate.certificateFile();
    compare("HTTPS", LoopbackServer::Options{.keepAlive = true, .tls = &certificate}, trusting);
    compare("HTTP", LoopbackServer::Options{.keepAlive = true}, {});
    return 0;
}
