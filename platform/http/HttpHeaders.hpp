#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::http {

// Header fields in the order they were added; names compare without regard to case.
// Names and values holding CR, LF or NUL are refused, so that no value can smuggle in a header.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    // Replaces every field of that name with this one (at the place of the first, else at the end).
    void set(std::string name, std::string value);
    // Adds a field, keeping others of the same name.
    void add(std::string name, std::string value);
    void remove(std::string_view name);

    std::optional<std::string> value(std::string_view name) const;
    bool contains(std::string_view name) const { return value(name).has_value(); }

    const std::vector<Field>& fields() const noexcept { return m_fields; }
    bool empty() const noexcept { return m_fields.empty(); }

    static bool sameName(std::string_view a, std::string_view b) noexcept;

private:
    std::vector<Field> m_fields;
};

} // namespace platform::http
