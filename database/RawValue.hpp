#pragma once

#include "platform/sql/ValueTraits.hpp"

#include <cstdint>
#include <optional>

namespace TVKDB {

// The cases of an enumeration stored by its integer raw value, in declaration order. Each such
// enumeration specialises it with `static constexpr std::array<E, N> all`.
template <class E>
struct EnumCases;

template <class E>
concept RawValueEnum = requires {
    EnumCases<E>::all;
};

template <RawValueEnum E>
constexpr std::int64_t rawValue(E value) {
    return static_cast<std::int64_t>(value);
}

// The case with that raw value, or none.
template <RawValueEnum E>
constexpr std::optional<E> fromRawValue(std::int64_t raw) {
    for (E value : EnumCases<E>::all) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

} // namespace TVKDB

namespace platform::sql {

// Integer raw-value enumerations bind as their integer (Value's enum constructor) and read back only
// from one of their raw values.
template <TVKDB::RawValueEnum E>
struct ValueTraits<E> {
    static std::optional<E> decode(const Value& value) {
        auto raw = ValueTraits<std::int64_t>::decode(value);
        if (!raw)
            return std::nullopt;
        return TVKDB::fromRawValue<E>(*raw);
    }
};

} // namespace platform::sql
