#pragma once

#include "platform/media/PlaybackStatistics.hpp"
#include "platform/media/StreamPlayerConfiguration.hpp"
#include "platform/media/StreamTrack.hpp"

#include <QMetaType>
#include <cstdint>

namespace platform::media {

// The player's state at one report, built afresh for every report. A value.
struct PlaybackSnapshot {
    // The configuration the current media was started with.
    StreamPlayerConfiguration configuration;
    // Fraction 0 to 1 of the media.
    float position = 0;
    // Milliseconds; 0 when the length is unknown (live streams).
    std::int64_t length = 0;
    bool isSeekable = false;
    float playbackRate = 1.0F;
    StreamTrack currentSubtitleTrack = StreamTrack::disabled();
    StreamTrack currentAudioTrack = StreamTrack::disabled();
    StreamTracks subtitleTracks;
    StreamTracks audioTracks;
    PlaybackStatistics statistics;

    friend bool operator==(const PlaybackSnapshot&, const PlaybackSnapshot&) = default;
};

} // namespace platform::media

Q_DECLARE_METATYPE(platform::media::PlaybackSnapshot)
