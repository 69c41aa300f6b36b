#pragma once

#include "database/ChannelType.hpp"

#include <cstdint>
#include <optional>

// The position the close button stores with the channel's recent entry, in seconds: 0 for a live
// channel; for a film or episode the length times the position reached, in single precision as
// the player reports them. Nothing when the player closes before its first report of a film or
// episode: the stored position is kept then (and only the date renewed).
struct RecentSaveRule {
    struct Reached {
        std::int64_t lengthMilliseconds = 0;
        float position = 0;
    };

    static std::optional<double> seconds(TVKDB::ChannelType channelType, std::optional<Reached> reached);
};
