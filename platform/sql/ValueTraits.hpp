#pragma once

#include "platform/sql/Value.hpp"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace platform::sql {

// How a stored value decodes into a C++ type. decode() gives no value when the stored value does not
// convert (wrong storage class, out of range). NULL never reaches decode(): Row handles it.
// Specialise ValueTraits for your own types, or give the type databaseValue()/fromDatabaseValue().

template <>
struct ValueTraits<bool> {
    static std::optional<bool> decode(const Value& value) {
        if (auto i = value.integer())
            return *i != 0;
        if (auto r = value.real())
            return *r != 0.0;
        return std::nullopt;
    }
};

template <class I>
requires(std::integral<I> && !std::same_as<I, bool>) struct ValueTraits<I> {
    static std::optional<I> decode(const Value& value) {
        std::int64_t whole = 0;
        if (auto i = value.integer()) {
            whole = *i;
        } else if (auto r = value.real()) {
            // A whole REAL (SQLite may keep 120.0 as REAL in an untyped column) converts; a fraction does
            // not.
            if (!std::isfinite(*r) || std::trunc(*r) != *r || *r < -9.2233720368547758e18 ||
                *r >= 9.2233720368547758e18)
                return std::nullopt;
            whole = static_cast<std::int64_t>(*r);
        } else {
            return std::nullopt;
        }
        if (!std::in_range<I>(whole))
            return std::nullopt;
        return static_cast<I>(whole);
    }
};

template <>
struct ValueTraits<double> {
    static std::optional<double> decode(const Value& value) {
        if (auto r = value.real())
            return *r;
        if (auto i = value.integer())
            return static_cast<double>(*i);
        return std::nullopt;
    }
};

template <>
struct ValueTraits<std::string> {
    static std::optional<std::string> decode(const Value& value) {
        if (auto t = value.text())
            return *t;
        if (auto b = value.blob())
            return std::string(b->begin(), b->end());
        return std::nullopt;
    }
};

template <>
struct ValueTraits<Blob> {
    static std::optional<Blob> decode(const Value& value) {
        if (auto b = value.blob())
            return *b;
        if (auto t = value.text())
            return Blob(t->begin(), t->end());
        return std::nullopt;
    }
};

inline std::optional<Value> ValueTraits<Value>::decode(const Value& value) {
    return value;
}

template <DatabaseValueConvertible T>
struct ValueTraits<T> {
    static std::optional<T> decode(const Value& value) { return T::fromDatabaseValue(value); }
};

// For enumerations stored by their integer raw value: specialise ValueTraits<E> as
//   template <> struct platform::sql::ValueTraits<E> : platform::sql::RawValueTraits<E, &fromRawValue> {};
template <class E, std::optional<E> (*fromRawValue)(std::int64_t)>
struct RawValueTraits {
    static std::optional<E> decode(const Value& value) {
        auto raw = ValueTraits<std::int64_t>::decode(value);
        if (!raw)
            return std::nullopt;
        return fromRawValue(*raw);
    }
};

template <class T>
concept DecodableValue = requires(const Value& value) {
    { ValueTraits<T>::decode(value) } -> std::same_as<std::optional<T>>;
};

} // namespace platform::sql
