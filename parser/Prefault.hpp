#pragma once

#include <cstddef>

namespace TVKParser {

// Asks the system to back the whole pages of [data, data + size) with memory at once. A parse fills
// large vectors right after reserving them; taking their pages in one call costs far less than a page
// fault per page. Best effort: nothing happens where the system does not support it.
void prefault(void* data, std::size_t size) noexcept;

} // namespace TVKParser
