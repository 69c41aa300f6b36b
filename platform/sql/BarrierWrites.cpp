#include "platform/sql/BarrierWrites.hpp"

#include "platform/sql/BarrierScope.hpp"

#include <system_error>

namespace platform::sql {

BarrierWrites::BarrierWrites(AccessGate& gate, std::mutex& connectionMutex, Database& connection)
    : m_gate(gate)
    , m_connectionMutex(connectionMutex)
    , m_connection(connection) {}

BarrierWrites::~BarrierWrites() {
    std::vector<std::jthread> threads;
    {
        std::lock_guard lock(m_threadsMutex);
        threads.swap(m_threads);
    }
    for (auto& thread : threads) {
        if (thread.joinable())
            thread.join();
    }
}

void BarrierWrites::run(const std::function<void(Database&)>& work) {
    BarrierScope barrier(m_gate, m_gate.scheduleBarrier());
    std::lock_guard lock(m_connectionMutex);
    work(m_connection);
}

void BarrierWrites::schedule(std::function<void(Database&)> work) {
    std::uint64_t ticket = m_gate.scheduleBarrier();
    auto run = [this, ticket](const std::function<void(Database&)>& body) {
        BarrierScope barrier(m_gate, ticket);
        std::lock_guard lock(m_connectionMutex);
        try {
            body(m_connection);
        } catch (...) {
            // The work reports its own failures; nothing may escape a thread.
        }
    };
    std::lock_guard lock(m_threadsMutex);
    try {
        m_threads.emplace_back([run, work] { run(work); });
    } catch (const std::system_error&) {
        // No thread to be had: run it here rather than leave its turn open for ever.
        run(work);
    }
}

} // namespace platform::sql
