#pragma once

#include "database/ChannelType.hpp"

#include <cstdint>
#include <optional>

// Where a film or episode resumes from the position stored with its recent entry, once playback
// has started: the stored whole seconds, when more than 9 seconds of the media remain after them.
// Nothing for a live channel, for no entry, for a position of 0 or less, for the last 9 seconds,
// for an unknown length (0) and for values that are not finite or too large to be a time.
struct ResumeRule {
    static std::optional<std::int64_t> seekSeconds(std::optional<double> storedPosition,
                                                   TVKDB::ChannelType channelType,
                                                   std::int64_t lengthMilliseconds);
    // Whether a time the player reports shows the seek to the target taken in: the player reports
    // the times it sent before for a moment, and lands on a key frame up to some seconds early.
    static bool hasLanded(std::int64_t targetSeconds, std::int64_t timeMilliseconds);
};
