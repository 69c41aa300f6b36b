/*
 * Implements a ticket gate. Each barrier takes a ticket. Accesses wait in enter until every issued
 * ticket has been served, and a barrier begins once its ticket is current and no read is running.
 */
#include "platform/sql/AccessGate.hpp"

namespace platform::sql {

void AccessGate::enter(bool isRead) {
    std::unique_lock lock(m_mutex);
    ++m_waiting;
    // For example, with tickets 0 and 1 issued and 0 being served, an access entering now waits
    // for two endBarrier calls.
    m_changed.wait(lock, [this] { return m_servingTicket == m_nextTicket; });
    --m_waiting;
    if (isRead)
        ++m_activeReads;
}

void AccessGate::leave(bool isRead) {
    // Writes never added to m_activeReads, so a write has nothing to undo.
    if (!isRead)
        return;
    std::lock_guard lock(m_mutex);
    if (--m_activeReads == 0)
        m_changed.notify_all();
}

std::uint64_t AccessGate::scheduleBarrier() {
    std::lock_guard lock(m_mutex);
    return m_nextTicket++;
}

void AccessGate::beginBarrier(std::uint64_t ticket) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this, ticket] { return m_servingTicket == ticket && m_activeReads == 0; });
}

void AccessGate::endBarrier() {
    std::lock_guard lock(m_mutex);
    ++m_servingTicket;
    m_changed.notify_all();
}

std::uint64_t AccessGate::waitingCount() {
    std::lock_guard lock(m_mutex);
    return m_waiting;
}

} // namespace platform::sql
