#include "platform/sql/DatabaseWriter.hpp"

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

} // namespace

void DatabaseWriter::runInTransaction(Database& database, const std::function<void(Database&)>& work,
                                      const char* beginStatement) {
    database.execute(beginStatement);
    try {
        work(database);
    } catch (...) {
        rollbackQuietly(database);
        throw;
    }
    // The closure may have ended the transaction itself.
    if (!database.isInsideTransaction())
        return;
    try {
        database.execute("COMMIT");
    } catch (...) {
        rollbackQuietly(database);
        throw;
    }
}

} // namespace platform::sql
