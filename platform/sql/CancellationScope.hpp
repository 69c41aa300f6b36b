#pragma once

#include "platform/sql/Cancellation.hpp"

namespace platform::sql {

class Database;

// While alive, a statement of the connection stops with SQLITE_INTERRUPT soon after the token is
// cancelled: SQLite asks the token every few steps of its virtual machine. The watch ends with the
// scope, before the access commits or rolls back, so neither the end of the access nor the next read
// on the connection is ever interrupted. Unlike sqlite3_interrupt, it cannot reach another read.
class CancellationScope {
public:
    // SQLite's steps between two looks at the token: a look costs a call and one atomic load.
    static constexpr int stepsBetweenChecks = 100;

    CancellationScope(Database& database, const Cancellation& cancellation);
    ~CancellationScope();
    CancellationScope(const CancellationScope&) = delete;
    CancellationScope& operator=(const CancellationScope&) = delete;

private:
    static int progress(void* cancellation) noexcept;

    Database& m_database;
    Cancellation m_cancellation;
};

} // namespace platform::sql
