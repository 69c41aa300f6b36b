#pragma once

#include "database/ChannelType.hpp"

#include <cstdint>
#include <optional>

// The position the close button stores with the channel's recent entry, in seconds: 0 for a live
// channel; for a film or episode the length times the position reached, in single precision as
// the player reports them. A film or episode that has reached no place in its media yet (no report,
// no length, no position) keeps the stored position, as does one whose resume to the stored
// position has not landed yet: its first reports are those of its start.
struct RecentSaveRule {
    struct Reached {
        std::int64_t lengthMilliseconds = 0;
        float position = 0;
    };

    // The position reached, when there is one.
    static std::optional<double> seconds(TVKDB::ChannelType channelType, std::optional<Reached> reached);
    // Whether what to store depends on the position stored now.
    static bool needsStoredPosition(TVKDB::ChannelType channelType, std::optional<Reached> reached,
                                    bool resumeSettled);
    // What to store: the position reached once the resume has settled (landed, or nothing to
    // resume); before, or without a position reached, the stored one; without either, the
    // position reached or 0.
    static double positionToStore(TVKDB::ChannelType channelType, std::optional<Reached> reached,
                                  bool resumeSettled, std::optional<double> stored);
};
