/*
 * Asks madvise to populate a buffer's writable pages where the platform defines
 * MADV_POPULATE_WRITE.
 */
#include "parser/Prefault.hpp"

#include <cstdint>
#include <sys/mman.h>

namespace TVKParser {

void prefault(void* data, std::size_t size) noexcept {
#ifdef MADV_POPULATE_WRITE
    constexpr std::uintptr_t page = 4096;
    constexpr std::size_t worthIt = 64 * 1024; // below this, a few faults cost less than the call
    // Only whole 4096-byte pages inside the range are used: data 0x1010 with size 0x20000 gives
    // 0x2000 to 0x21000.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
    if (end > begin && end - begin >= worthIt) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    }
#else
    (void)data;
    (void)size;
#endif
}

} // namespace TVKParser
