/*
 * Runs every access on one connection behind one mutex, entering the shared gate first; barrier
 * writes go through m_barriers. Reads switch the connection to query_only while they last, so the
 * closure cannot write.
 */
#include "platform/sql/DatabaseQueue.hpp"

#include "platform/sql/GateScope.hpp"

namespace platform::sql {

namespace {

// Makes the serial connection read-only for the length of a read access.
class QueryOnlyScope {
public:
    explicit QueryOnlyScope(Database& database)
        : m_database(database) {
        m_database.execute("PRAGMA query_only = 1");
    }
    ~QueryOnlyScope() {
        try {
            m_database.execute("PRAGMA query_only = 0");
        } catch (...) {
            // A pragma on an open connection does not fail; nothing to repair if it did.
        }
    }
    QueryOnlyScope(const QueryOnlyScope&) = delete;
    QueryOnlyScope& operator=(const QueryOnlyScope&) = delete;

private:
    Database& m_database;
};

} // namespace

DatabaseQueue::DatabaseQueue(std::string path, Configuration configuration)
    : m_database(std::make_unique<Database>(path, configuration, Database::Role::serial))
    , m_barriers(m_gate, m_mutex, *m_database) {}

DatabaseQueue::~DatabaseQueue() = default;

void DatabaseQueue::readAccess(const std::function<void(Database&)>& work, const Cancellation& cancellation) {
    cancellation.throwIfCancelled();
    GateScope gate(m_gate, true);
    std::lock_guard lock(m_mutex);
    // Checked again once the mutex is held, since waiting behind other accesses can take long; a
    // read cancelled meanwhile does not start.
    cancellation.throwIfCancelled();
    // Built after the lock and destroyed before it is released, so no write from another thread
    // ever runs with query_only on.
    QueryOnlyScope readOnly(*m_database);
    runRead(*m_database, work, cancellation);
}

void DatabaseQueue::writeAccess(const std::function<void(Database&)>& work, bool inTransaction) {
    GateScope gate(m_gate, false);
    std::lock_guard lock(m_mutex);
    if (inTransaction)
        runInTransaction(*m_database, work, "BEGIN IMMEDIATE");
    else
        work(*m_database);
}

void DatabaseQueue::barrierAccess(const std::function<void(Database&)>& work) {
    m_barriers.run(work);
}

void DatabaseQueue::asyncBarrierWriteWithoutTransaction(std::function<void(Database&)> work) {
    m_barriers.schedule(std::move(work));
}

} // namespace platform::sql
