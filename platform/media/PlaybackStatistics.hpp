#pragma once

#include <cstdint>

namespace platform::media {

// The player's counters at the time of a report. Nothing reads them yet; kept for diagnostics.
struct PlaybackStatistics {
    std::int64_t readBytes = 0;
    float inputBitrate = 0;
    std::int64_t demuxReadBytes = 0;
    float demuxBitrate = 0;
    std::int64_t demuxCorrupted = 0;
    std::int64_t demuxDiscontinuity = 0;
    std::int64_t decodedVideo = 0;
    std::int64_t decodedAudio = 0;
    std::int64_t displayedPictures = 0;
    std::int64_t lostPictures = 0;
    std::int64_t playedAudioBuffers = 0;
    std::int64_t lostAudioBuffers = 0;
    std::int64_t sentPackets = 0;
    std::int64_t sentBytes = 0;
    float sendBitrate = 0;

    friend bool operator==(const PlaybackStatistics&, const PlaybackStatistics&) = default;
};

} // namespace platform::media
