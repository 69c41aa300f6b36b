#pragma once

#include "backend/JsonCoding.hpp"
#include "platform/http/CancellationToken.hpp"
#include "platform/http/DecodingResponseSerializer.hpp"
#include "platform/http/HttpClient.hpp"
#include "platform/http/HttpRequest.hpp"
#include "platform/http/RequestInterceptor.hpp"

#include <string>

namespace TVKAPI {

// The serializer of a JSON answer read as `Answer` (dates in ISO 8601). The status is not examined
// and an empty body always fails with HttpError(noData); a body that does not read fails with
// HttpError(decoding) carrying the DecodingError.
template <class Answer>
platform::http::DecodingResponseSerializer<Answer> jsonAnswerSerializer() {
    return platform::http::DecodingResponseSerializer<Answer>(
        [](const std::string& body) { return decodeJson<Answer>(body); });
}

// One request with `body` written as its JSON body ("Content-Type: application/json") and the
// answer read as `Answer`, through `client` with `interceptor`.
template <class Answer, class Body>
Answer sendJsonRequest(const platform::http::HttpClient& client, platform::http::HttpMethod method,
                       std::string url, const Body& body, platform::http::RequestInterceptor& interceptor,
                       const platform::http::CancellationToken& cancellation) {
    auto request = platform::http::HttpRequest::json(method, std::move(url), encodeJson(body));
    return client.send(std::move(request), jsonAnswerSerializer<Answer>(), &interceptor, cancellation);
}

} // namespace TVKAPI
