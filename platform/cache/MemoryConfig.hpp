#pragma once

#include "platform/cache/Expiry.hpp"

#include <cstddef>

namespace platform::cache {

// The memory level. A limit of 0 means no limit; past a limit the least recently used entries go.
// An entry's cost is the size in bytes of its encoded form.
struct MemoryConfig {
    Expiry expiry = Expiry::never(); // for writes that give no expiry of their own
    std::size_t countLimit = 0;
    std::size_t totalCostLimit = 0;
};

} // namespace platform::cache
