/*
 * Validates and stores header fields, comparing names case-insensitively in ASCII for lookup,
 * replacement and removal.
 */
#include "platform/http/HttpHeaders.hpp"

#include <algorithm>
#include <stdexcept>

namespace platform::http {

namespace {
// ASCII only and independent of locale; bytes outside A-Z pass unchanged.
char lower(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Refuses an empty name, a colon in the name, or CR, LF or NUL anywhere with invalid_argument,
// before anything is stored.
void check(std::string_view name, std::string_view value) {
    const auto unsafe = [](char c) {
        return c == '\r' || c == '\n' || c == '\0';
    };
    if (name.empty() || name.find(':') != std::string_view::npos ||
        std::any_of(name.begin(), name.end(), unsafe) || std::any_of(value.begin(), value.end(), unsafe)) {
        throw std::invalid_argument("header field with a forbidden character");
    }
}
} // namespace

// Unequal lengths fail at once: "Content-Type" matches "content-type" but not "Content-Type " with
// a trailing space.
bool HttpHeaders::sameName(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

void HttpHeaders::set(std::string name, std::string value) {
    check(name, value);
    auto first = std::find_if(m_fields.begin(), m_fields.end(),
                              [&](const Field& field) { return sameName(field.first, name); });
    if (first == m_fields.end()) {
        m_fields.emplace_back(std::move(name), std::move(value));
        return;
    }
    // The first match keeps its position but takes the new spelling; later duplicates are then
    // erased.
    first->first = std::move(name);
    first->second = std::move(value);
    // Compares against first->first because name has already been moved from.
    m_fields.erase(std::remove_if(std::next(first), m_fields.end(),
                                  [&](const Field& field) { return sameName(field.first, first->first); }),
                   m_fields.end());
}

void HttpHeaders::add(std::string name, std::string value) {
    check(name, value);
    m_fields.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::remove(std::string_view name) {
    m_fields.erase(std::remove_if(m_fields.begin(), m_fields.end(),
                                  [&](const Field& field) { return sameName(field.first, name); }),
                   m_fields.end());
}

// When add left duplicates, the earliest field wins.
std::optional<std::string> HttpHeaders::value(std::string_view name) const {
    for (const auto& [fieldName, fieldValue] : m_fields) {
        if (sameName(fieldName, name)) {
            return fieldValue;
        }
    }
    return std::nullopt;
}

} // namespace platform::http
