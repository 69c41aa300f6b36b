#pragma once

#include "platform/sql/DecodingError.hpp"
#include "platform/sql/Value.hpp"
#include "platform/sql/ValueTraits.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace platform::sql {

// One fetched row: its column names and values, copied out of the statement. A column is found by its
// name without regard to (ASCII) letter case; with duplicate names the leftmost wins.
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const std::vector<std::string>> columnNames, std::vector<Value> values);

    std::size_t size() const noexcept { return m_values.size(); }
    const std::string& columnName(std::size_t index) const { return (*m_columnNames)[index]; }
    const Value& operator[](std::size_t index) const { return m_values[index]; }
    const std::vector<Value>& values() const noexcept { return m_values; }

    bool hasColumn(std::string_view name) const { return find(name) != nullptr; }
    // The value of the named column, or nullptr when the row has no such column.
    const Value* find(std::string_view name) const;

    // A required field: throws DecodingError when the column is missing, NULL or does not convert.
    template <DecodableValue T>
    T get(std::string_view name) const {
        const Value* value = find(name);
        if (!value)
            throw DecodingError(DecodingError::Kind::columnNotFound, std::string(name), typeName<T>());
        return decodeRequired<T>(*value, name);
    }
    template <DecodableValue T>
    T get(std::size_t index) const {
        return decodeRequired<T>(m_values.at(index), columnName(index));
    }

    // An optional field: a missing column or NULL gives no value; a value that does not convert throws.
    template <DecodableValue T>
    std::optional<T> getOptional(std::string_view name) const {
        const Value* value = find(name);
        if (!value || value->isNull())
            return std::nullopt;
        return decodeRequired<T>(*value, name);
    }

private:
    // Reads each row of a run into the same Row.
    friend class Statement;

    static std::string readableName(const std::type_info& type);
    template <class T>
    static std::string typeName() {
        return readableName(typeid(T));
    }
    template <class T>
    static T decodeRequired(const Value& value, std::string_view column) {
        if (value.isNull())
            throw DecodingError(DecodingError::Kind::valueIsNull, std::string(column), typeName<T>());
        auto decoded = ValueTraits<T>::decode(value);
        if (!decoded)
            throw DecodingError(DecodingError::Kind::valueMismatch, std::string(column), typeName<T>());
        return std::move(*decoded);
    }

    std::shared_ptr<const std::vector<std::string>> m_columnNames;
    std::vector<Value> m_values;
};

} // namespace platform::sql
