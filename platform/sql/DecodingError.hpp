#pragma once

#include <stdexcept>
#include <string>

namespace platform::sql {

// A fetched row does not build the requested value: a missing column, NULL in a required field, or a
// stored value of the wrong kind. The message names the column, never the stored value.
class DecodingError : public std::runtime_error {
public:
    enum class Kind { columnNotFound, valueIsNull, valueMismatch };

    DecodingError(Kind kind, std::string column, std::string typeName);

    Kind kind() const noexcept { return m_kind; }
    const std::string& column() const noexcept { return m_column; }

private:
    Kind m_kind;
    std::string m_column;
};

} // namespace platform::sql
