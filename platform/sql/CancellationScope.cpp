/*
 * Installs an SQLite progress handler that reports the token's state for the scope's lifetime. A
 * nonzero return makes SQLite stop the running statement with SQLITE_INTERRUPT.
 */
#include "platform/sql/CancellationScope.hpp"

#include "platform/sql/Database.hpp"

#include <sqlite3.h>

namespace platform::sql {

CancellationScope::CancellationScope(Database& database, const Cancellation& cancellation)
    : m_database(database)
    , m_cancellation(cancellation) {
    if (m_cancellation.isCancellable())
        sqlite3_progress_handler(m_database.handle(), stepsBetweenChecks, &CancellationScope::progress,
                                 &m_cancellation);
}

CancellationScope::~CancellationScope() {
    // Only cancellable tokens installed a handler, so only they remove it.
    if (m_cancellation.isCancellable())
        sqlite3_progress_handler(m_database.handle(), 0, nullptr, nullptr);
}

int CancellationScope::progress(void* cancellation) noexcept {
    return static_cast<const Cancellation*>(cancellation)->isCancelled() ? 1 : 0;
}

} // namespace platform::sql
