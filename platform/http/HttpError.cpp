/*
 * Builds HttpError messages and answers questions about an error's cause, including errors nested
 * inside it through underlying and retryError.
 */
#include "platform/http/HttpError.hpp"

#include <curl/curl.h>

namespace platform::http {

namespace {
// The kind's name, then the detail if any: badStatus with "404" reads "unexpected HTTP status:
// 404", and an empty detail leaves the name alone.
std::string compose(HttpError::Kind kind, const std::string& detail) {
    std::string text = HttpError::kindName(kind);
    if (!detail.empty()) {
        text += ": ";
        text += detail;
    }
    return text;
}
} // namespace

HttpError::HttpError(Kind kind, std::string detail, std::optional<int> curlCode, std::optional<long> status,
                     std::exception_ptr underlying)
    : std::runtime_error(compose(kind, detail))
    , m_kind(kind)
    , m_curlCode(curlCode)
    , m_status(status)
    , m_underlying(std::move(underlying)) {}

// The detail is retryError's what() when that is a std::exception, else empty; the failure the
// interceptor answered becomes underlying.
HttpError HttpError::retryFailed(std::exception_ptr retryError, std::exception_ptr failure,
                                 std::optional<long> status) {
    std::string detail;
    try {
        if (retryError) {
            std::rethrow_exception(retryError);
        }
    } catch (const std::exception& error) {
        detail = error.what();
    } catch (...) {
    }
    HttpError error(Kind::retryFailed, detail, std::nullopt, status, std::move(failure));
    error.m_retryError = std::move(retryError);
    return error;
}

// Only these four libcurl codes count, and an error without a curl code never does.
bool HttpError::connectionLost() const noexcept {
    if (!m_curlCode) {
        return false;
    }
    switch (*m_curlCode) {
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return true;
    default:
        return false;
    }
}

// Searches depth-first through underlying and retryError, skipping inner errors that are not
// HttpError, so a retryFailed wrapping a cancelled failure still carries cancelled.
bool HttpError::carries(Kind kind) const noexcept {
    if (m_kind == kind) {
        return true;
    }
    for (const auto& inner : {m_underlying, m_retryError}) {
        if (!inner) {
            continue;
        }
        try {
            std::rethrow_exception(inner);
        } catch (const HttpError& error) {
            if (error.carries(kind)) {
                return true;
            }
        } catch (...) {
        }
    }
    return false;
}

// Falls back to "unknown" for a value outside the enumerators.
const char* HttpError::kindName(Kind kind) noexcept {
    switch (kind) {
    case Kind::invalidAddress:
        return "invalid address";
    case Kind::transferFailed:
        return "transfer failed";
    case Kind::noData:
        return "no data";
    case Kind::decoding:
        return "decoding failed";
    case Kind::multipartEncoding:
        return "multipart encoding failed";
    case Kind::retryFailed:
        return "retry failed";
    case Kind::badStatus:
        return "unexpected HTTP status";
    case Kind::cancelled:
        return "cancelled";
    case Kind::fileSystem:
        return "file system error";
    }
    return "unknown";
}

} // namespace platform::http
