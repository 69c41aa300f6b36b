/*
 * Decides where a resumed film or episode seeks, and when that seek counts as done. seekSeconds()
 * gives the target, and hasLanded() checks later player times against it.
 */
#include "app/Views/Player/ResumeRule.hpp"

#include <algorithm>
#include <cmath>

std::optional<std::int64_t> ResumeRule::seekSeconds(std::optional<double> storedPosition,
                                                    TVKDB::ChannelType channelType,
                                                    std::int64_t lengthMilliseconds) {
    // Written as !(x > 0) so that NaN is rejected too.
    if (!storedPosition || !(*storedPosition > 0) || channelType == TVKDB::ChannelType::live) {
        return std::nullopt;
    }
    // No media lasts 10^12 seconds; beyond that (or not finite) the value is no time at all.
    if (!std::isfinite(*storedPosition) || *storedPosition >= 1e12) {
        return std::nullopt;
    }
    // Truncated toward zero: 95.7 stored becomes 95.
    const auto stored = static_cast<std::int64_t>(*storedPosition);
    const auto remaining = lengthMilliseconds / 1000 - stored;
    // With a length of 100000 ms, 91 stored leaves 9 seconds and gives no seek, while 90 stored
    // leaves 10 and seeks to 90. A length of 0 gives a negative remainder, so no seek.
    if (remaining <= 9) {
        return std::nullopt;
    }
    return stored;
}

bool ResumeRule::hasLanded(std::int64_t targetSeconds, std::int64_t timeMilliseconds) {
    const std::int64_t target = targetSeconds * 1000;
    // The slack is half the target, capped at 10 seconds: a target of 8 s accepts 4000 ms onward,
    // and a target of 60 s accepts 50000 ms onward.
    const std::int64_t slack = std::min<std::int64_t>(10'000, target / 2);
    return timeMilliseconds >= target - slack;
}
