/*
 * Ties entering and leaving the gate to the object's lifetime, with one read-or-write flag for
 * both.
 */
#include "platform/sql/GateScope.hpp"

namespace platform::sql {

GateScope::GateScope(AccessGate& gate, bool isRead)
    : m_gate(gate)
    , m_isRead(isRead) {
    m_gate.enter(m_isRead);
}

GateScope::~GateScope() {
    m_gate.leave(m_isRead);
}

} // namespace platform::sql
