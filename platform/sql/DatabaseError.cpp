/*
 * Builds the exception text from a SQLite result code, SQLite's message and the statement's SQL,
 * and keeps all three so callers can read them apart from what().
 */
#include "platform/sql/DatabaseError.hpp"

#include <sqlite3.h>

namespace platform::sql {

namespace {

std::string describe(int code, const std::string& message, const std::string& sql) {
    // Only the low byte, the primary code, goes into the text: SQLITE_CONSTRAINT_FOREIGNKEY (787)
    // shows as 19.
    std::string text = "SQLite error " + std::to_string(code & 0xff) + ": " + message;
    if (!sql.empty())
        text += " - while executing `" + sql + "`";
    return text;
}

} // namespace

DatabaseError::DatabaseError(int extendedResultCode, std::string message, std::string sql)
    : std::runtime_error(describe(extendedResultCode, message, sql))
    , m_extendedResultCode(extendedResultCode)
    , m_message(std::move(message))
    , m_sql(std::move(sql)) {}

} // namespace platform::sql
