#pragma once

#include "platform/sql/AccessGate.hpp"
#include "platform/sql/Database.hpp"

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::sql {

// The barrier writes on one connection: each runs alone on it, after the accesses scheduled before it and
// before those scheduled after it. Scheduled ones run on threads of their own, which the destructor
// joins. Thread-safe. The gate, mutex and connection must outlive this object.
class BarrierWrites {
public:
    BarrierWrites(AccessGate& gate, std::mutex& connectionMutex, Database& connection);
    ~BarrierWrites();
    BarrierWrites(const BarrierWrites&) = delete;
    BarrierWrites& operator=(const BarrierWrites&) = delete;

    // Runs the work now, as the next barrier; an exception of the work reaches the caller.
    void run(const std::function<void(Database&)>& work);
    // Reserves the next barrier turn and returns at once; the work runs on its own thread.
    void schedule(std::function<void(Database&)> work);

private:
    AccessGate& m_gate;
    std::mutex& m_connectionMutex;
    Database& m_connection;

    std::mutex m_threadsMutex;
    std::vector<std::jthread> m_threads;
};

} // namespace platform::sql
