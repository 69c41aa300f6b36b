/*
 * Builds the three resolver error kinds through named factories over one private constructor,
 * which forms the what() message from the kind. Only unexpected takes a code, and its message
 * shows 0 when the code is absent. Equality compares both the kind and the code.
 */
#include "parser/M3UParserResolverError.hpp"

#include <string>

namespace TVKParser {

namespace {
std::string describe(M3UParserResolverError::Kind kind, std::optional<int> code) {
    switch (kind) {
    case M3UParserResolverError::Kind::unexpected:
        return "unexpected(code: " + std::to_string(code.value_or(0)) + ")";
    case M3UParserResolverError::Kind::notFound:
        return "notFound";
    case M3UParserResolverError::Kind::cannotRead:
        return "cannotRead";
    }
    // Reached only for a value outside the enumerators, such as one cast from an int.
    return "unknown";
}
} // namespace

M3UParserResolverError::M3UParserResolverError(Kind kind, std::optional<int> code)
    : std::runtime_error(describe(kind, code))
    , m_kind(kind)
    , m_code(code) {}

M3UParserResolverError M3UParserResolverError::unexpected(int code) {
    return {Kind::unexpected, code};
}

M3UParserResolverError M3UParserResolverError::notFound() {
    return {Kind::notFound, std::nullopt};
}

M3UParserResolverError M3UParserResolverError::cannotRead() {
    return {Kind::cannotRead, std::nullopt};
}

} // namespace TVKParser
