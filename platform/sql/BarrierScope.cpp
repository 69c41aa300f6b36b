/*
 * Begins the barrier on construction, blocking until its turn, and ends it on destruction.
 */
#include "platform/sql/BarrierScope.hpp"

namespace platform::sql {

BarrierScope::BarrierScope(AccessGate& gate, std::uint64_t ticket)
    : m_gate(gate) {
    m_gate.beginBarrier(ticket);
}

BarrierScope::~BarrierScope() {
    m_gate.endBarrier();
}

} // namespace platform::sql
