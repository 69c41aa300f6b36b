/*
 * Maps APIError cases to and from their names through one table, kCases. The constructor builds
 * the exception message from that table. decode picks the case whose name is the only table key in
 * a JSON object, and reads the integer "code" for unexpected.
 */
#include "backend/APIError.hpp"

#include "backend/JsonCoding.hpp"

#include <array>
#include <string>
#include <utility>

namespace TVKAPI {

namespace {
// Each name serves both as the JSON key decode looks for and as the text describe writes.
constexpr std::array<std::pair<std::string_view, APIError::Kind>, 6> kCases{{
    {"unknown", APIError::Kind::unknown},
    {"emptyResult", APIError::Kind::emptyResult},
    {"unauthorized", APIError::Kind::unauthorized},
    {"maxRetryExceeded", APIError::Kind::maxRetryExceeded},
    {"notFound", APIError::Kind::notFound},
    {"unexpected", APIError::Kind::unexpected},
}};

// The case as it reads in a log line: "notFound", "unexpected(code: 500)".
std::string describe(APIError::Kind kind, std::optional<std::int64_t> code) {
    for (const auto& [name, caseKind] : kCases) {
        if (caseKind == kind) {
            std::string text(name);
            if (kind == APIError::Kind::unexpected) {
                // An unexpected error without a code would read "unexpected(code: 0)".
                text += "(code: " + std::to_string(code.value_or(0)) + ")";
            }
            return text;
        }
    }
    return "unknown";
}
} // namespace

APIError::APIError(Kind kind, std::optional<std::int64_t> code)
    : std::runtime_error(describe(kind, code))
    , m_kind(kind)
    , m_code(kind == Kind::unexpected ? code : std::nullopt) {}

APIError APIError::decode(const nlohmann::json& value, const CodingPath& path) {
    const JsonObjectReader object(value, path);
    // Built only for what its constructor checks about the value at path; it is not read
    // afterwards.
    static_cast<void>(object);
    const std::pair<std::string_view, Kind>* found = nullptr;
    int count = 0;
    for (const auto& entry : kCases) {
        if (value.contains(std::string(entry.first))) {
            found = &entry;
            ++count;
        }
    }
    // Example: {"notFound":{},"extra":1} counts one and decodes, while
    // {"notFound":{},"unknown":{}} counts two and fails, as does an object with no case key.
    if (count != 1) {
        throw DecodingError(DecodingError::Kind::typeMismatch, path, std::string(kInvalidKeyCount));
    }
    const std::string key(found->first);
    CodingPath inner = path;
    inner.push_back(key);
    // Reads the member's value with the path extended by the key, so a failure inside it names
    // where it happened.
    const JsonObjectReader content(value.at(key), inner);
    if (found->second == Kind::unexpected) {
        return unexpected(content.required<std::int64_t>("code"));
    }
    return APIError(found->second);
}

APIError APIError::fromJson(std::string_view text) {
    return decode(parseJson(text));
}

} // namespace TVKAPI
