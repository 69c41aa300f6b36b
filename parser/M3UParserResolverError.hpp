#pragma once

#include <optional>
#include <stdexcept>

namespace TVKParser {

// Failures of the parser selection. Only cannotRead is raised.
class M3UParserResolverError : public std::runtime_error {
public:
    enum class Kind {
        unexpected,
        notFound,
        cannotRead,
    };

    static M3UParserResolverError unexpected(int code);
    static M3UParserResolverError notFound();
    static M3UParserResolverError cannotRead();

    Kind kind() const noexcept { return m_kind; }
    // The code of an unexpected failure.
    std::optional<int> code() const noexcept { return m_code; }

    bool operator==(const M3UParserResolverError& other) const noexcept {
        return m_kind == other.m_kind && m_code == other.m_code;
    }

private:
    M3UParserResolverError(Kind kind, std::optional<int> code);

    Kind m_kind;
    std::optional<int> m_code;
};

} // namespace TVKParser
