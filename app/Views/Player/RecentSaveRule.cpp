#include "app/Views/Player/RecentSaveRule.hpp"

#include <cmath>

std::optional<double> RecentSaveRule::seconds(TVKDB::ChannelType channelType,
                                              std::optional<Reached> reached) {
    if (channelType == TVKDB::ChannelType::live) {
        return 0.0;
    }
    if (!reached) {
        return std::nullopt;
    }
    // A player without a length or position reports -1; that is no place in the media.
    if (reached->lengthMilliseconds <= 0 || !(reached->position >= 0)) {
        return 0.0;
    }
    const float value = static_cast<float>(reached->lengthMilliseconds) * reached->position / 1000.0f;
    return std::isfinite(value) ? static_cast<double>(value) : 0.0;
}
