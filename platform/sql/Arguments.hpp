#pragma once

#include "platform/sql/Value.hpp"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::sql {

// The arguments of a statement: positional ones fill the "?" placeholders in order, named ones fill
// ":name" placeholders (a name may be given with or without its colon). A list argument fills an
// "IN (:name)" placeholder with one bound value per element.
class Arguments {
public:
    Arguments() = default;
    Arguments(std::initializer_list<Value> positional)
        : m_positional(positional) {}
    explicit Arguments(std::vector<Value> positional)
        : m_positional(std::move(positional)) {}

    // Arguments::named({{"playlistId", id}, {"type", 2}})
    static Arguments named(std::initializer_list<std::pair<std::string_view, Value>> values);

    Arguments& append(Value value);
    // Sets (or replaces) a named argument.
    Arguments& set(std::string_view name, Value value);
    // Sets a list argument for an "IN (:name)" placeholder; an empty list matches nothing.
    Arguments& setList(std::string_view name, std::vector<Value> values);

    const std::vector<Value>& positional() const noexcept { return m_positional; }
    // The named value, or nullptr.
    const Value* find(std::string_view name) const;
    const std::vector<std::pair<std::string, Value>>& namedValues() const noexcept { return m_named; }
    const std::vector<std::pair<std::string, std::vector<Value>>>& lists() const noexcept { return m_lists; }
    bool empty() const noexcept { return m_positional.empty() && m_named.empty() && m_lists.empty(); }

private:
    std::vector<Value> m_positional;
    std::vector<std::pair<std::string, Value>> m_named;
    std::vector<std::pair<std::string, std::vector<Value>>> m_lists;
};

} // namespace platform::sql
