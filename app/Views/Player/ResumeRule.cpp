#include "app/Views/Player/ResumeRule.hpp"

#include <cmath>

std::optional<std::int64_t> ResumeRule::seekSeconds(std::optional<double> storedPosition,
                                                    TVKDB::ChannelType channelType,
                                                    std::int64_t lengthMilliseconds) {
    if (!storedPosition || !(*storedPosition > 0) || channelType == TVKDB::ChannelType::live) {
        return std::nullopt;
    }
    // No media lasts 10^12 seconds; beyond that (or not finite) the value is no time at all.
    if (!std::isfinite(*storedPosition) || *storedPosition >= 1e12) {
        return std::nullopt;
    }
    const auto stored = static_cast<std::int64_t>(*storedPosition);
    const auto remaining = lengthMilliseconds / 1000 - stored;
    if (remaining <= 9) {
        return std::nullopt;
    }
    return stored;
}
