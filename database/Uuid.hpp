#pragma once

#include "platform/sql/Value.hpp"

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace TVKDB {

// A UUID. Stored as its 36-character hyphenated text in lower case; read back from either case.
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The nil UUID (all zero).
    Uuid() = default;
    explicit Uuid(const Bytes& bytes)
        : m_bytes(bytes) {}

    // A fresh random (version 4) UUID.
    static Uuid random();
    // Parses exactly 8-4-4-4-12 hexadecimal digits with hyphens, in any letter case; nothing else.
    static std::optional<Uuid> parse(std::string_view text);

    const Bytes& bytes() const noexcept { return m_bytes; }
    std::string lowercaseString() const;
    std::string uppercaseString() const;

    // TEXT, lower case.
    platform::sql::Value databaseValue() const;
    // TEXT (or BLOB holding the text) in either case; anything else gives no value.
    static std::optional<Uuid> fromDatabaseValue(const platform::sql::Value& value);

    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    Bytes m_bytes{};
};

} // namespace TVKDB

template <>
struct std::hash<TVKDB::Uuid> {
    std::size_t operator()(const TVKDB::Uuid& uuid) const noexcept;
};
