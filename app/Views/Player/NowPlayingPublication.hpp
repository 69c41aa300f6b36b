#pragma once

#include "app/Models/Channel.hpp"
#include "platform/nowplaying/NowPlayingInfo.hpp"

#include <cstdint>
#include <optional>

// The now-playing information of the channel playing: its name, media type and live flag always,
// and the player's figures once it has reported. The channel's address is never part of it.
struct NowPlayingPublication {
    struct Figures {
        float playbackRate = 1;
        std::int64_t lengthMilliseconds = 0;
        float position = 0;
    };

    static platform::nowplaying::NowPlayingInfo
    info(const Channel& channel, platform::nowplaying::PlaybackState state, std::optional<Figures> figures);
};
