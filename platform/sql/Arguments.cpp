/*
 * Stores a statement's arguments. Positional values keep their order. Named values and lists are
 * keyed by the name stripped of one leading ':', '@' or '$', so ":id" and "id" refer to the same
 * entry.
 */
#include "platform/sql/Arguments.hpp"

namespace platform::sql {

namespace {

// Only one prefix character is removed: "::id" becomes ":id".
std::string_view bareName(std::string_view name) {
    if (!name.empty() && (name.front() == ':' || name.front() == '@' || name.front() == '$'))
        name.remove_prefix(1);
    return name;
}

} // namespace

// A repeated name replaces its earlier value through set.
Arguments Arguments::named(std::initializer_list<std::pair<std::string_view, Value>> values) {
    Arguments arguments;
    for (const auto& [name, value] : values)
        arguments.set(name, value);
    return arguments;
}

Arguments& Arguments::append(Value value) {
    m_positional.push_back(std::move(value));
    return *this;
}

Arguments& Arguments::set(std::string_view name, Value value) {
    auto bare = bareName(name);
    // This is a linear search. Setting an existing name again replaces its value in place, so the
    // name keeps its first position.
    for (auto& [existing, stored] : m_named) {
        if (existing == bare) {
            stored = std::move(value);
            return *this;
        }
    }
    m_named.emplace_back(std::string(bare), std::move(value));
    return *this;
}

// Lists are kept apart from named values, so one name can hold both.
Arguments& Arguments::setList(std::string_view name, std::vector<Value> values) {
    auto bare = bareName(name);
    for (auto& [existing, stored] : m_lists) {
        if (existing == bare) {
            stored = std::move(values);
            return *this;
        }
    }
    m_lists.emplace_back(std::string(bare), std::move(values));
    return *this;
}

// It searches named values only; lists are reached through lists().
const Value* Arguments::find(std::string_view name) const {
    auto bare = bareName(name);
    for (const auto& [existing, stored] : m_named) {
        if (existing == bare)
            return &stored;
    }
    return nullptr;
}

} // namespace platform::sql
