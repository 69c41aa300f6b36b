/*
 * Turns a failure kind, column name and type name into the exception message and keeps the kind
 * and column for callers; the type name lives only in the message.
 */
#include "platform/sql/DecodingError.hpp"

namespace platform::sql {

namespace {

std::string describe(DecodingError::Kind kind, const std::string& column, const std::string& typeName) {
    switch (kind) {
    case DecodingError::Kind::columnNotFound:
        return "column not found: " + column;
    case DecodingError::Kind::valueIsNull:
        return "could not decode " + typeName + " from NULL in column " + column;
    case DecodingError::Kind::valueMismatch:
        // Falls through to the generic message below, which also covers any value outside the
        // enum.
        break;
    }
    return "could not decode " + typeName + " from the value of column " + column;
}

} // namespace

DecodingError::DecodingError(Kind kind, std::string column, std::string typeName)
    : std::runtime_error(describe(kind, column, typeName))
    , m_kind(kind)
    , m_column(std::move(column)) {}

} // namespace platform::sql
