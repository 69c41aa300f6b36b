#pragma once

#include "platform/sql/AccessGate.hpp"

#include <cstdint>

namespace platform::sql {

// Holds a barrier's turn: waits for it on construction and ends the barrier when the work is done, by
// success or by exception.
class BarrierScope {
public:
    BarrierScope(AccessGate& gate, std::uint64_t ticket);
    ~BarrierScope();
    BarrierScope(const BarrierScope&) = delete;
    BarrierScope& operator=(const BarrierScope&) = delete;

private:
    AccessGate& m_gate;
};

} // namespace platform::sql
