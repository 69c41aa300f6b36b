#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform::sql {

// The ordering rule of barrier writes: a barrier waits for the reads already running, and every access
// that arrives while a barrier is scheduled waits until all scheduled barriers are done. Barriers run in
// the order they were scheduled. Thread-safe.
class AccessGate {
public:
    // Called by reads and writes before they start; waits while a barrier is scheduled.
    void enter(bool isRead);
    void leave(bool isRead);

    // Reserves the next barrier turn; accesses arriving from now on wait.
    std::uint64_t scheduleBarrier();
    // Waits for this barrier's turn and for running reads to end.
    void beginBarrier(std::uint64_t ticket);
    void endBarrier();

    // Accesses now waiting in enter() (for tests and diagnostics).
    std::uint64_t waitingCount();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_nextTicket = 0;
    std::uint64_t m_servingTicket = 0;
    std::uint64_t m_activeReads = 0;
    std::uint64_t m_waiting = 0;
};

} // namespace platform::sql
