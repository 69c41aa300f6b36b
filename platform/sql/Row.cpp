/*
 * Column lookup and type-name text for Row. find compares names without regard to ASCII letter
 * case and returns the first match. readableName gives the demangled type name that decoding
 * errors report.
 */
#include "platform/sql/Row.hpp"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace platform::sql {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) {
            // Only ASCII letters are folded; bytes of other characters must match exactly.
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

} // namespace

Row::Row(std::shared_ptr<const std::vector<std::string>> columnNames, std::vector<Value> values)
    : m_columnNames(std::move(columnNames))
    , m_values(std::move(values)) {}

std::string Row::readableName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // When demangling fails, the raw type name is used instead. The unique_ptr frees the malloc'd
    // buffer in either case.
    return (status == 0 && name) ? std::string(name.get()) : std::string(type.name());
}

const Value* Row::find(std::string_view name) const {
    // A default-constructed Row has no names, so every lookup misses.
    if (!m_columnNames)
        return nullptr;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        if (equalsIgnoringCase((*m_columnNames)[i], name))
            return &m_values[i];
    }
    return nullptr;
}

} // namespace platform::sql
