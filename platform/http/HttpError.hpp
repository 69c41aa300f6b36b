#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform::http {

// A failure of the HTTP layer. The message never holds the request's address, headers or body:
// addresses can carry panel logins and share passwords.
class HttpError : public std::runtime_error {
public:
    enum class Kind {
        invalidAddress,    // the address does not parse or is not http/https
        transferFailed,    // the transport ended with a system error (curlCode says which)
        noData,            // an answer that must have a body had none
        decoding,          // the body did not decode into the expected record
        multipartEncoding, // a multipart form could not be built
        retryFailed,       // an interceptor ended the request with an error of its own
        badStatus,         // an answer outside 2xx where the caller demands success
        cancelled,         // the caller cancelled the transfer
        fileSystem,        // a local file could not be written or moved
    };

    HttpError(Kind kind, std::string detail, std::optional<int> curlCode = std::nullopt,
              std::optional<long> status = std::nullopt, std::exception_ptr underlying = nullptr);

    Kind kind() const noexcept { return m_kind; }
    // libcurl's CURLcode for transfer failures.
    std::optional<int> curlCode() const noexcept { return m_curlCode; }
    // The HTTP status of the answer this failure is about, when one came.
    std::optional<long> status() const noexcept { return m_status; }
    // The error that led to this one (for retryFailed: the failure the interceptor saw).
    std::exception_ptr underlying() const noexcept { return m_underlying; }
    // For retryFailed: the error the interceptor ended the request with.
    std::exception_ptr retryError() const noexcept { return m_retryError; }

    // A retryFailed failure carrying both the interceptor's error and the failure it answered.
    static HttpError retryFailed(std::exception_ptr retryError, std::exception_ptr failure,
                                 std::optional<long> status = std::nullopt);

    // True for a transfer whose connection was lost or closed without (a complete) answer.
    bool connectionLost() const noexcept;
    // True when this failure, or any failure it carries, is an HttpError of that kind.
    bool carries(Kind kind) const noexcept;

    static const char* kindName(Kind kind) noexcept;

private:
    Kind m_kind;
    std::optional<int> m_curlCode;
    std::optional<long> m_status;
    std::exception_ptr m_underlying;
    std::exception_ptr m_retryError;
};

} // namespace platform::http
