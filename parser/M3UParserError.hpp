#pragma once

#include <optional>
#include <stdexcept>

namespace TVKParser {

// Failures a playlist parser may report. The extended-M3U parser raises none of them.
class M3UParserError : public std::runtime_error {
public:
    enum class Kind {
        unexpected,
        invalidChannel,
        invalidSection,
    };

    static M3UParserError unexpected(int code);
    static M3UParserError invalidChannel();
    static M3UParserError invalidSection();

    Kind kind() const noexcept { return m_kind; }
    // The code of an unexpected failure.
    std::optional<int> code() const noexcept { return m_code; }

    bool operator==(const M3UParserError& other) const noexcept {
        return m_kind == other.m_kind && m_code == other.m_code;
    }

private:
    M3UParserError(Kind kind, std::optional<int> code);

    Kind m_kind;
    std::optional<int> m_code;
};

} // namespace TVKParser
