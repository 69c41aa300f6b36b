#pragma once

#include <array>
#include <optional>

namespace TVKParser {

// Kinds of playlist parser.
enum class M3UParserType : int {
    plus = 0,
    legacy = 1,
};

inline constexpr std::array<M3UParserType, 2> allM3UParserTypes{M3UParserType::plus, M3UParserType::legacy};

constexpr int rawValue(M3UParserType type) noexcept {
    return static_cast<int>(type);
}

// The kind with this raw value, or none.
constexpr std::optional<M3UParserType> m3uParserType(int rawValue) noexcept {
    for (const auto type : allM3UParserTypes) {
        if (static_cast<int>(type) == rawValue) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace TVKParser
