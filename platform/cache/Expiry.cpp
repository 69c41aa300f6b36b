/*
 * Builds expiries from a fixed date or from a span, and turns them into an entry's expiry date at
 * write time. Fixed dates are floored to milliseconds when they are made. Spans are added to the
 * floored write time and capped at the clock's latest point instead of overflowing.
 */
#include "platform/cache/Expiry.hpp"

namespace platform::cache {

namespace {
Expiry::TimePoint toMilliseconds(Expiry::TimePoint point) {
    return std::chrono::floor<std::chrono::milliseconds>(point);
}
} // namespace

Expiry Expiry::date(TimePoint date) {
    Expiry expiry;
    expiry.m_date = toMilliseconds(date);
    return expiry;
}

Expiry Expiry::after(std::chrono::milliseconds span) {
    Expiry expiry;
    expiry.m_span = span;
    return expiry;
}

std::optional<Expiry::TimePoint> Expiry::resolve(TimePoint now) const {
    if (m_date)
        return m_date;
    if (m_span) {
        // A span past the clock's range means "as late as can be said".
        const TimePoint start = toMilliseconds(now);
        const auto room = std::chrono::floor<std::chrono::milliseconds>(TimePoint::max() - start);
        return *m_span >= room ? start + room : start + *m_span;
    }
    return std::nullopt;
}

bool Expiry::isExpired(const std::optional<TimePoint>& date, TimePoint now) noexcept {
    // A date equal to `now` already counts as expired, and an absent date (never) is never
    // expired.
    return date && *date <= now;
}

} // namespace platform::cache
