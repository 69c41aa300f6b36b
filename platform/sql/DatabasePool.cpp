/*
 * Gives each access its connection. Reads take a reader connection from the pool. Writes hold the
 * one writer under a mutex, and barrier writes go through m_barriers; every access enters the
 * shared gate first. Readers open lazily up to the configured count and are reused once returned.
 * The writer's commit hook decides from the log size whether the checkpointer gets a request.
 */
#include "platform/sql/DatabasePool.hpp"

#include "platform/sql/GateScope.hpp"

#include <sqlite3.h>

namespace platform::sql {

DatabasePool::DatabasePool(std::string path, Configuration configuration)
    : m_path(std::move(path))
    , m_configuration(std::move(configuration))
    , m_checkpointer(m_path, m_configuration)
    , m_writer(std::make_unique<Database>(m_path, m_configuration, Database::Role::writer))
    , m_barriers(m_gate, m_writerMutex, *m_writer) {
    // With zero, takeReader would wait forever with no reader it may open, so at least one is
    // allowed.
    if (m_configuration.maximumReaderCount == 0)
        m_configuration.maximumReaderCount = 1;
    // Takes the place of SQLite's automatic checkpoint, which would copy the log inside the commit.
    sqlite3_wal_hook(m_writer->handle(), &DatabasePool::walCommitted, this);
}

int DatabasePool::walCommitted(void* pool, sqlite3*, const char*, int pages) {
    // At 999 pages nothing happens; at 1000 or more the checkpoint is handed to m_checkpointer.
    // The hook always returns SQLITE_OK, so it reports no error to SQLite.
    if (pages >= checkpointPages)
        static_cast<DatabasePool*>(pool)->m_checkpointer.request();
    return SQLITE_OK;
}

DatabasePool::~DatabasePool() = default;

std::unique_ptr<Database> DatabasePool::takeReader() {
    std::unique_lock lock(m_readersMutex);
    m_readerReturned.wait(lock, [this] {
        return !m_idleReaders.empty() || m_openReaders < m_configuration.maximumReaderCount;
    });
    if (!m_idleReaders.empty()) {
        auto reader = std::move(m_idleReaders.back());
        m_idleReaders.pop_back();
        return reader;
    }
    // The slot is counted before the lock is released, so threads opening in parallel cannot pass
    // the limit, while the slow open itself runs unlocked.
    ++m_openReaders;
    lock.unlock();
    try {
        return std::make_unique<Database>(m_path, m_configuration, Database::Role::reader);
    } catch (...) {
        // A failed open frees its slot again, so one waiter is woken to use it.
        lock.lock();
        --m_openReaders;
        m_readerReturned.notify_one();
        throw;
    }
}

void DatabasePool::returnReader(std::unique_ptr<Database> reader) {
    std::lock_guard lock(m_readersMutex);
    m_idleReaders.push_back(std::move(reader));
    m_readerReturned.notify_one();
}

void DatabasePool::readAccess(const std::function<void(Database&)>& work, const Cancellation& cancellation) {
    // A read cancelled while it waited (for a barrier, for a connection) does not start.
    cancellation.throwIfCancelled();
    GateScope gate(m_gate, true);
    auto reader = takeReader();
    // Gives the reader back on every exit, exception included; declared after the gate scope, it
    // runs before the gate is left.
    struct Return {
        DatabasePool& pool;
        std::unique_ptr<Database>& reader;
        ~Return() { pool.returnReader(std::move(reader)); }
    } giveBack{*this, reader};
    runRead(*reader, work, cancellation);
}

void DatabasePool::writeAccess(const std::function<void(Database&)>& work, bool inTransaction) {
    GateScope gate(m_gate, false);
    std::lock_guard lock(m_writerMutex);
    if (inTransaction)
        runInTransaction(*m_writer, work, "BEGIN IMMEDIATE");
    else
        work(*m_writer);
}

void DatabasePool::barrierAccess(const std::function<void(Database&)>& work) {
    m_barriers.run(work);
}

void DatabasePool::asyncBarrierWriteWithoutTransaction(std::function<void(Database&)> work) {
    m_barriers.schedule(std::move(work));
}

} // namespace platform::sql
