#include "platform/sql/DatabasePool.hpp"

#include <system_error>

namespace platform::sql {

namespace {

// Leaves the gate when an access ends, by success or by exception.
class GateScope {
public:
    GateScope(AccessGate& gate, bool isRead)
        : m_gate(gate)
        , m_isRead(isRead) {
        m_gate.enter(m_isRead);
    }
    ~GateScope() { m_gate.leave(m_isRead); }
    GateScope(const GateScope&) = delete;
    GateScope& operator=(const GateScope&) = delete;

private:
    AccessGate& m_gate;
    bool m_isRead;
};

class BarrierScope {
public:
    BarrierScope(AccessGate& gate, std::uint64_t ticket)
        : m_gate(gate) {
        m_gate.beginBarrier(ticket);
    }
    ~BarrierScope() { m_gate.endBarrier(); }
    BarrierScope(const BarrierScope&) = delete;
    BarrierScope& operator=(const BarrierScope&) = delete;

private:
    AccessGate& m_gate;
};

} // namespace

DatabasePool::DatabasePool(std::string path, Configuration configuration)
    : m_path(std::move(path))
    , m_configuration(std::move(configuration))
    , m_writer(std::make_unique<Database>(m_path, m_configuration, Database::Role::writer)) {
    if (m_configuration.maximumReaderCount == 0)
        m_configuration.maximumReaderCount = 1;
}

DatabasePool::~DatabasePool() {
    std::vector<std::jthread> threads;
    {
        std::lock_guard lock(m_threadsMutex);
        threads.swap(m_barrierThreads);
    }
    for (auto& thread : threads) {
        if (thread.joinable())
            thread.join();
    }
}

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
    ++m_openReaders;
    lock.unlock();
    try {
        return std::make_unique<Database>(m_path, m_configuration, Database::Role::reader);
    } catch (...) {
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

void DatabasePool::readAccess(const std::function<void(Database&)>& work) {
    GateScope gate(m_gate, true);
    auto reader = takeReader();
    struct Return {
        DatabasePool& pool;
        std::unique_ptr<Database>& reader;
        ~Return() { pool.returnReader(std::move(reader)); }
    } giveBack{*this, reader};
    // One read transaction: the closure sees one snapshot of the database.
    runInTransaction(*reader, work, "BEGIN DEFERRED");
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
    BarrierScope barrier(m_gate, m_gate.scheduleBarrier());
    std::lock_guard lock(m_writerMutex);
    work(*m_writer);
}

void DatabasePool::asyncBarrierWriteWithoutTransaction(std::function<void(Database&)> work) {
    std::uint64_t ticket = m_gate.scheduleBarrier();
    auto run = [this, ticket](const std::function<void(Database&)>& body) {
        BarrierScope barrier(m_gate, ticket);
        std::lock_guard writerLock(m_writerMutex);
        try {
            body(*m_writer);
        } catch (...) {
            // The work reports its own failures; nothing may escape a thread.
        }
    };
    std::lock_guard lock(m_threadsMutex);
    try {
        m_barrierThreads.emplace_back([run, work] { run(work); });
    } catch (const std::system_error&) {
        // No thread to be had: run it here rather than leave its turn open for ever.
        run(work);
    }
}

} // namespace platform::sql
