#pragma once

#include "platform/http/CancellationToken.hpp"
#include "platform/http/HttpRequest.hpp"
#include "platform/http/HttpResponse.hpp"

#include <chrono>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::http {

class CurlHandlePool;

// One attempt of a request over libcurl, on the calling thread. Cancellation wakes the transfer at
// once. Never throws for the transfer itself: its failure (an HttpError) is part of the result.
class CurlTransfer {
public:
    struct Options {
        std::chrono::milliseconds connectTimeout{10'000};
        // The attempt fails (CURLE_OPERATION_TIMEDOUT) once no byte has moved for this long, from its
        // start on: a server that accepts and stays silent, also during a TLS handshake.
        std::chrono::milliseconds idleTimeout{10'000};
        // Trusted instead of the system's authorities when set.
        std::optional<std::filesystem::path> certificateAuthorities;
    };

    struct Result {
        std::optional<HttpResponse> response; // the final HTTP answer, when one began
        std::optional<std::string> data;      // the body received, when an answer began
        std::exception_ptr error;             // HttpError: invalidAddress, multipartEncoding,
                                              // transferFailed or cancelled
    };

    // Runs on a handle of `pool`, reusing a connection that an earlier attempt left open.
    static Result perform(const HttpRequest& request, const Options& options,
                          const CancellationToken& cancellation, CurlHandlePool& pool);
};

} // namespace platform::http
