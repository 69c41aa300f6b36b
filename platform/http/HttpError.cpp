#include "platform/http/HttpError.hpp"

namespace platform::http {

namespace {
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

const char* HttpError::kindName(Kind kind) noexcept {
    switch (kind) {
    case Kind::invalidAddress: return "invalid address";
    case Kind::transferFailed: return "transfer failed";
    case Kind::noData: return "no data";
    case Kind::decoding: return "decoding failed";
    case Kind::multipartEncoding: return "multipart encoding failed";
    case Kind::retryFailed: return "retry failed";
    case Kind::badStatus: return "unexpected HTTP status";
    case Kind::cancelled: return "cancelled";
    case Kind::fileSystem: return "file system error";
    }
    return "unknown";
}

} // namespace platform::http
