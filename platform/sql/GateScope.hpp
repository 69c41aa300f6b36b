#pragma once

#include "platform/sql/AccessGate.hpp"

namespace platform::sql {

// Holds a read or write access inside the gate: enters on construction and leaves when the access ends,
// by success or by exception.
class GateScope {
public:
    GateScope(AccessGate& gate, bool isRead);
    ~GateScope();
    GateScope(const GateScope&) = delete;
    GateScope& operator=(const GateScope&) = delete;

private:
    AccessGate& m_gate;
    bool m_isRead;
};

} // namespace platform::sql
