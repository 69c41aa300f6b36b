/*
 * Builds the three parser error kinds through named factories that share one private constructor.
 * That constructor also forms the what() message from the kind. Only an unexpected failure carries
 * a code, and its message shows 0 when no code is present.
 */
#include "parser/M3UParserError.hpp"

#include <string>

namespace TVKParser {

namespace {
std::string describe(M3UParserError::Kind kind, std::optional<int> code) {
    switch (kind) {
    case M3UParserError::Kind::unexpected:
        return "unexpected(code: " + std::to_string(code.value_or(0)) + ")";
    case M3UParserError::Kind::invalidChannel:
        return "invalidChannel";
    case M3UParserError::Kind::invalidSection:
        return "invalidSection";
    }
    // Reached only for a value outside the enumerators, such as one cast from an int.
    return "unknown";
}
} // namespace

M3UParserError::M3UParserError(Kind kind, std::optional<int> code)
    : std::runtime_error(describe(kind, code))
    , m_kind(kind)
    , m_code(code) {}

M3UParserError M3UParserError::unexpected(int code) {
    return {Kind::unexpected, code};
}

M3UParserError M3UParserError::invalidChannel() {
    return {Kind::invalidChannel, std::nullopt};
}

M3UParserError M3UParserError::invalidSection() {
    return {Kind::invalidSection, std::nullopt};
}

} // namespace TVKParser
