#pragma once

#include "backend/APIServiceMapping.hpp"
#include "backend/Credentials.hpp"
#include "backend/LocalServiceEnvironmentMapping.hpp"
#include "platform/http/HttpClient.hpp"
#include "platform/http/HttpError.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/http/tests/support/RecordingSleeper.hpp"

#include <functional>
#include <memory>
#include <stdexcept>

namespace TVKAPI::testing {

// A loopback backend and issue tracker, a client whose retry waits are only recorded, and the
// endpoint table and credentials that point the services at them.
struct BackendTestContext {
    platform::http::testing::LoopbackServer server;
    std::shared_ptr<platform::http::testing::RecordingSleeper> sleeper =
        std::make_shared<platform::http::testing::RecordingSleeper>();
    platform::http::HttpClient client{platform::http::HttpClient::Configuration{.sleeper = sleeper}};
    std::shared_ptr<const APIServiceMapping> mapping = std::make_shared<APIServiceMapping>(
        LocalServiceEnvironmentMapping(server.baseUrl(), server.baseUrl() + "/desk"));
    Credentials credentials{"YXBpOnRlc3Q=", "amlyYTp0ZXN0"};
};

// The HttpError a call fails with; a call that succeeds or throws anything else fails the test.
inline platform::http::HttpError failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::http::HttpError& error) {
        return error;
    }
    throw std::logic_error("the call did not fail with an HttpError");
}

} // namespace TVKAPI::testing
