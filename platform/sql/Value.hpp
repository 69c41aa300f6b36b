#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform::sql {

using Blob = std::vector<std::uint8_t>;

class Value;

// How a C++ type is stored and read back; specialised in ValueTraits.hpp and by other types. A
// specialisation may give static Value encode(const T&) (binding) and
// static std::optional<T> decode(const Value&) (reading).
template <class T>
struct ValueTraits {};

// Declared before Value is complete: Value's own members already ask the concepts below about Value.
template <>
struct ValueTraits<Value> {
    static std::optional<Value> decode(const Value& value);
};

template <class T>
concept EncodableByTraits = requires(const T& value) {
    { ValueTraits<T>::encode(value) } -> std::same_as<Value>;
};

// A type that turns itself into one database value and back (EntityUrn, Uuid...).
template <class T>
concept DatabaseValueConvertible = requires(const T& value, const Value& stored) {
    { value.databaseValue() } -> std::convertible_to<Value>;
    { T::fromDatabaseValue(stored) } -> std::same_as<std::optional<T>>;
};

// One SQLite value: NULL, INTEGER, REAL, TEXT or BLOB. Booleans are stored as 0 or 1 and enumerations as
// their integer raw value.
class Value {
public:
    enum class Type { null, integer, real, text, blob };

    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    Value(std::nullopt_t) noexcept {}
    Value(bool value)
        : m_storage(std::int64_t{value ? 1 : 0}) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) Value(I value)
        : m_storage(checkedInteger(value)) {}
    Value(double value)
        : m_storage(value) {}
    Value(float value)
        : m_storage(double{value}) {}
    Value(std::string value)
        : m_storage(std::move(value)) {}
    Value(std::string_view value)
        : m_storage(std::string(value)) {}
    Value(const char* value)
        : m_storage(std::string(value)) {}
    Value(Blob value)
        : m_storage(std::move(value)) {}
    template <class E>
    requires std::is_enum_v<E> Value(E value)
        : Value(static_cast<std::underlying_type_t<E>>(value)) {}
    template <DatabaseValueConvertible T>
    Value(const T& value)
        : Value(value.databaseValue()) {}
    template <EncodableByTraits T>
    Value(const T& value)
        : Value(ValueTraits<T>::encode(value)) {}
    template <class T>
    Value(const std::optional<T>& value) {
        if (value)
            *this = Value(*value);
    }

    Type type() const noexcept { return static_cast<Type>(m_storage.index()); }
    bool isNull() const noexcept { return type() == Type::null; }

    // The stored value when it has that storage class, else nullptr.
    const std::int64_t* integer() const noexcept { return std::get_if<std::int64_t>(&m_storage); }
    const double* real() const noexcept { return std::get_if<double>(&m_storage); }
    const std::string* text() const noexcept { return std::get_if<std::string>(&m_storage); }
    const Blob* blob() const noexcept { return std::get_if<Blob>(&m_storage); }

    // Makes this the text, in the storage of the text it holds when it holds one: a column read row
    // after row into the same value allocates only when a text outgrows the ones before.
    void setText(std::string_view text) {
        if (auto* held = std::get_if<std::string>(&m_storage))
            held->assign(text);
        else
            m_storage = std::string(text);
    }

    friend bool operator==(const Value&, const Value&) = default;

    // A short description for error messages and test output ("NULL", "42", "'text'", "<blob 3 bytes>").
    std::string description() const;

private:
    template <class I>
    static std::int64_t checkedInteger(I value) {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t)) {
            if (value > static_cast<std::uint64_t>(INT64_MAX))
                throwIntegerOverflow();
        }
        return static_cast<std::int64_t>(value);
    }
    [[noreturn]] static void throwIntegerOverflow();

    std::variant<std::monostate, std::int64_t, double, std::string, Blob> m_storage;
};

} // namespace platform::sql
