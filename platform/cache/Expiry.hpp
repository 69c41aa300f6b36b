#pragma once

#include <chrono>
#include <optional>

namespace platform::cache {

// When an entry stops being served: never, at a date, or a span after the moment it is written.
// Dates are kept to the millisecond, the precision of the entry files.
class Expiry {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static Expiry never() { return Expiry(); }
    static Expiry date(TimePoint date);
    static Expiry after(std::chrono::milliseconds span);

    bool isNever() const noexcept { return !m_date && !m_span; }

    // The date this expiry stands for when an entry is written at `now`; absent for never.
    std::optional<TimePoint> resolve(TimePoint now) const;

    // True when an entry whose expiry date is `date` is no longer served at `now`.
    static bool isExpired(const std::optional<TimePoint>& date, TimePoint now) noexcept;

    friend bool operator==(const Expiry&, const Expiry&) = default;

private:
    Expiry() = default;

    std::optional<TimePoint> m_date;
    std::optional<std::chrono::milliseconds> m_span;
};

} // namespace platform::cache
