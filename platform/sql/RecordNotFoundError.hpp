#pragma once

#include <stdexcept>
#include <string>

namespace platform::sql {

// An update by primary key found no row with that key.
class RecordNotFoundError : public std::runtime_error {
public:
    explicit RecordNotFoundError(std::string table)
        : std::runtime_error("record not found in table " + table)
        , m_table(std::move(table)) {}

    const std::string& table() const noexcept { return m_table; }

private:
    std::string m_table;
};

} // namespace platform::sql
