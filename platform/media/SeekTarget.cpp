#include "platform/media/SeekTarget.hpp"

namespace platform::media {

std::optional<std::int64_t> SeekTarget::resolve(std::int64_t lengthMs) const noexcept {
    // Both bounds are inclusive: for a length of 60000, 60000 resolves to itself, and -1 or 60001
    // resolve to nothing.
    if (m_milliseconds < 0 || m_milliseconds > lengthMs)
        return std::nullopt;
    return m_milliseconds;
}

} // namespace platform::media
