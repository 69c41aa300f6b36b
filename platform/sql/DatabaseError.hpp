#pragma once

#include <stdexcept>
#include <string>

namespace platform::sql {

// An error reported by SQLite, or by this layer about a statement (a missing argument is SQLITE_MISUSE).
// It carries SQLite's result code and message and the SQL text of the statement, never its arguments:
// arguments can hold playlist addresses with panel logins.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int extendedResultCode, std::string message, std::string sql = {});

    // The primary result code (SQLITE_CONSTRAINT, SQLITE_BUSY...).
    int resultCode() const noexcept { return m_extendedResultCode & 0xff; }
    // The extended result code (SQLITE_CONSTRAINT_FOREIGNKEY...).
    int extendedResultCode() const noexcept { return m_extendedResultCode; }
    // SQLite's own message ("FOREIGN KEY constraint failed").
    const std::string& message() const noexcept { return m_message; }
    const std::string& sql() const noexcept { return m_sql; }

private:
    int m_extendedResultCode;
    std::string m_message;
    std::string m_sql;
};

} // namespace platform::sql
