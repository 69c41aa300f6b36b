#pragma once

#include "backend/DecodingError.hpp"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace TVKAPI {

// The errors the backend client raises itself. Requests raise notFound, unexpected(code:) and
// maxRetryExceeded; they reach the caller inside the HTTP client's failure
// (platform::http::findError<APIError> finds them).
class APIError : public std::runtime_error {
public:
    enum class Kind { unknown, emptyResult, unauthorized, maxRetryExceeded, notFound, unexpected };

    static APIError unknown() { return APIError(Kind::unknown); }
    static APIError emptyResult() { return APIError(Kind::emptyResult); }
    static APIError unauthorized() { return APIError(Kind::unauthorized); }
    static APIError maxRetryExceeded() { return APIError(Kind::maxRetryExceeded); }
    static APIError notFound() { return APIError(Kind::notFound); }
    static APIError unexpected(std::int64_t code) { return APIError(Kind::unexpected, code); }

    Kind kind() const noexcept { return m_kind; }
    // The HTTP status of unexpected(code:); absent for the other cases.
    std::optional<std::int64_t> code() const noexcept { return m_code; }

    bool operator==(const APIError& other) const noexcept {
        return m_kind == other.m_kind && m_code == other.m_code;
    }

    // An object with exactly one member named after a case ("notFound": {...}); for "unexpected"
    // the member holds the integer "code". Keys that name no case are ignored before counting.
    // Fails with DecodingError.
    static APIError decode(const nlohmann::json& value, const CodingPath& path = {});
    static APIError fromJson(std::string_view text);

    static constexpr std::string_view kInvalidKeyCount = "Invalid number of keys found, expected one.";

private:
    explicit APIError(Kind kind, std::optional<std::int64_t> code = std::nullopt);

    Kind m_kind;
    std::optional<std::int64_t> m_code;
};

} // namespace TVKAPI
