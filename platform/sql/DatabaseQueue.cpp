#include "platform/sql/DatabaseQueue.hpp"

#include <system_error>

namespace platform::sql {

namespace {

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
    : m_database(std::make_unique<Database>(path, configuration, Database::Role::serial)) {}

DatabaseQueue::~DatabaseQueue() {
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

void DatabaseQueue::readAccess(const std::function<void(Database&)>& work) {
    GateScope gate(m_gate, true);
    std::lock_guard lock(m_mutex);
    QueryOnlyScope readOnly(*m_database);
    runInTransaction(*m_database, work, "BEGIN DEFERRED");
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
    BarrierScope barrier(m_gate, m_gate.scheduleBarrier());
    std::lock_guard lock(m_mutex);
    work(*m_database);
}

void DatabaseQueue::asyncBarrierWriteWithoutTransaction(std::function<void(Database&)> work) {
    std::uint64_t ticket = m_gate.scheduleBarrier();
    auto run = [this, ticket](const std::function<void(Database&)>& body) {
        BarrierScope barrier(m_gate, ticket);
        std::lock_guard lock(m_mutex);
        try {
            body(*m_database);
        } catch (...) {
            // The work reports its own failures; nothing may escape a thread.
        }
    };
    std::lock_guard lock(m_threadsMutex);
    try {
        m_barrierThreads.emplace_back([run, work] { run(work); });
    } catch (const std::system_error&) {
        run(work);
    }
}

} // namespace platform::sql
