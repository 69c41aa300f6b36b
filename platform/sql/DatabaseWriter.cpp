#include "platform/sql/DatabaseWriter.hpp"

#include "platform/sql/CancellationScope.hpp"
#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/ReadCancelled.hpp"

#include <sqlite3.h>

namespace platform::sql {

namespace {

void rollbackQuietly(Database& database) noexcept {
    if (!database.isInsideTransaction())
        return;
    try {
        database.execute("ROLLBACK");
    } catch (...) {
        // The transaction is gone with the failure that ended it.
    }
}

// Holds the connection's commits while the closure runs, so that nothing it does commits on its own.
class CommitHold {
public:
    explicit CommitHold(Database& database) noexcept
        : m_database(database) {
        m_database.holdCommits(true);
    }
    ~CommitHold() { m_database.holdCommits(false); }
    CommitHold(const CommitHold&) = delete;
    CommitHold& operator=(const CommitHold&) = delete;

private:
    Database& m_database;
};

} // namespace

void DatabaseWriter::runInTransaction(Database& database, const std::function<void(Database&)>& work,
                                      const char* beginStatement) {
    database.execute(beginStatement);
    try {
        CommitHold hold(database);
        work(database);
    } catch (...) {
        rollbackQuietly(database);
        throw;
    }
    // SQLite rolls a transaction back by itself after some errors (disk full, I/O error, out of memory);
    // a closure that caught such an error must not pass for a committed write.
    if (!database.isInsideTransaction())
        throw DatabaseError(SQLITE_ABORT_ROLLBACK, "the transaction was rolled back after an error",
                            beginStatement);
    try {
        database.execute("COMMIT");
    } catch (...) {
        rollbackQuietly(database);
        throw;
    }
}

void DatabaseWriter::runRead(Database& database, const std::function<void(Database&)>& work,
                             const Cancellation& cancellation) {
    cancellation.throwIfCancelled();
    try {
        // One read transaction: the closure sees one snapshot of the database.
        runInTransaction(
            database,
            [&](Database& connection) {
                CancellationScope watch(connection, cancellation);
                work(connection);
            },
            "BEGIN DEFERRED");
    } catch (const DatabaseError& error) {
        if (error.resultCode() == SQLITE_INTERRUPT && cancellation.isCancelled())
            throw ReadCancelled();
        throw;
    }
}

} // namespace platform::sql
