/*
 * Maps each HttpMethod to its request-line token.
 */
#include "platform/http/HttpMethod.hpp"

namespace platform::http {

const char* methodName(HttpMethod method) noexcept {
    switch (method) {
    case HttpMethod::get:
        return "GET";
    case HttpMethod::head:
        return "HEAD";
    case HttpMethod::post:
        return "POST";
    case HttpMethod::put:
        return "PUT";
    case HttpMethod::patch:
        return "PATCH";
    case HttpMethod::del:
        return "DELETE";
    }
    // A value outside the enumerators is sent as a plain "GET".
    return "GET";
}

} // namespace platform::http
