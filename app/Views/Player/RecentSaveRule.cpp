/*
 * Chooses the seconds the close button stores. seconds() turns a player report into a position,
 * needsStoredPosition() tells the caller whether it must look up the stored one first, and
 * positionToStore() decides between the two.
 */
#include "app/Views/Player/RecentSaveRule.hpp"

#include <cmath>

std::optional<double> RecentSaveRule::seconds(TVKDB::ChannelType channelType,
                                              std::optional<Reached> reached) {
    if (channelType == TVKDB::ChannelType::live) {
        return 0.0;
    }
    // No length yet (a starting media), or a player without a length or position (it reports -1):
    // no place in the media.
    if (!reached || reached->lengthMilliseconds <= 0 || !(reached->position >= 0)) {
        return std::nullopt;
    }
    // Multiplied in float, as the player reports: a length of 120000 ms at position 0.25 gives 30
    // seconds.
    const float value = static_cast<float>(reached->lengthMilliseconds) * reached->position / 1000.0f;
    // An overflowing or NaN product counts as no place reached.
    return std::isfinite(value) ? std::optional<double>(static_cast<double>(value)) : std::nullopt;
}

bool RecentSaveRule::needsStoredPosition(TVKDB::ChannelType channelType, std::optional<Reached> reached,
                                         bool resumeSettled) {
    // The stored value matters only for a film or episode whose resume has not settled or which
    // has reached no place.
    return channelType != TVKDB::ChannelType::live && (!resumeSettled || !seconds(channelType, reached));
}

double RecentSaveRule::positionToStore(TVKDB::ChannelType channelType, std::optional<Reached> reached,
                                       bool resumeSettled, std::optional<double> stored) {
    const auto reachedSeconds = seconds(channelType, reached);
    // Live always stores 0, because seconds() gives 0.0 for live.
    if (channelType == TVKDB::ChannelType::live || (resumeSettled && reachedSeconds)) {
        return reachedSeconds.value_or(0.0);
    }
    if (stored) {
        return *stored;
    }
    // Nothing stored before the resume settles: the reached position is used after all, or 0
    // without one.
    return reachedSeconds.value_or(0.0);
}
