/*
 * Builds the now-playing record for a channel. Live channels publish as a TV show and a live
 * stream; other channels publish as a movie. Rate, duration and elapsed time are set only when the
 * player's figures are given.
 */
#include "app/Views/Player/NowPlayingPublication.hpp"

using platform::nowplaying::MediaType;
using platform::nowplaying::NowPlayingInfo;

NowPlayingInfo NowPlayingPublication::info(const Channel& channel, platform::nowplaying::PlaybackState state,
                                           std::optional<Figures> figures) {
    const bool live = channel.channelType == TVKDB::ChannelType::live;
    NowPlayingInfo info;
    info.title = channel.name;
    info.mediaType = live ? MediaType::tvShow : MediaType::movie;
    info.isLiveStream = live;
    info.playbackState = state;
    if (figures) {
        info.playbackRate = figures->playbackRate;
        // Duration is in whole seconds by integer division (90500 ms gives 90). Elapsed time is
        // position times length: 0.5 of 90500 ms gives 45.25 s.
        info.playbackDuration = figures->lengthMilliseconds / 1000;
        info.playbackProgress = figures->position;
        info.elapsedPlaybackTime =
            static_cast<float>(figures->lengthMilliseconds) * figures->position / 1000.0f;
    }
    return info;
}
