#pragma once

#include <cstdint>
#include <optional>

namespace platform::media {

// A position to seek to: in milliseconds or in whole seconds.
class SeekTarget {
public:
    static SeekTarget ticks(std::int64_t milliseconds) noexcept { return SeekTarget(milliseconds); }
    static SeekTarget seconds(std::int64_t seconds) noexcept { return SeekTarget(seconds * 1000); }

    std::int64_t milliseconds() const noexcept { return m_milliseconds; }

    // The time to give the player for a media of `lengthMs` milliseconds, or nothing when the
    // target is negative or past the length (so a media of length 0 accepts only 0).
    std::optional<std::int64_t> resolve(std::int64_t lengthMs) const noexcept;

    friend bool operator==(const SeekTarget&, const SeekTarget&) = default;

private:
    explicit SeekTarget(std::int64_t milliseconds) noexcept
        : m_milliseconds(milliseconds) {}

    std::int64_t m_milliseconds;
};

} // namespace platform::media
