#pragma once

#include "platform/http/HttpError.hpp"
#include "platform/http/HttpRequest.hpp"
#include "platform/http/HttpResponse.hpp"
#include "platform/http/RetryDecision.hpp"

#include <optional>

namespace platform::http {

// Adapts every attempt of one request and decides after each failed attempt whether to send again.
// The client calls it from the thread that runs the request, one call at a time; give every request
// an instance of its own.
class RequestInterceptor {
public:
    virtual ~RequestInterceptor() = default;

    // The request to send for the next attempt. Throwing ends the request with that failure.
    virtual HttpRequest adapt(HttpRequest request) { return request; }

    // Asked after every failed attempt: a failed transfer (including an address that does not parse
    // or a form that cannot be built) or a serializer that rejected the answer. `latestResponse` is
    // the HTTP answer of that attempt, absent when none came.
    virtual RetryDecision retry(const HttpRequest& request, const std::optional<HttpResponse>& latestResponse,
                                const HttpError& failure);
};

} // namespace platform::http
