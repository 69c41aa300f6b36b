#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace platform::nowplaying {

// The kind of media playing, with the numbers the phone's media library gives them.
enum class MediaType : std::uint32_t {
    movie = 256,
    tvShow = 512,
};

// Whether the player plays, as the desktop shows it (the phone derives it from the rate itself).
enum class PlaybackState {
    playing,
    paused,
    stopped,
};

// What the system shows of the media playing. The four playback figures come together, once the
// player has reported; before that only title, type and the live flag are known. Never carries the
// stream address, which may hold credentials.
struct NowPlayingInfo {
    QString title;
    MediaType mediaType = MediaType::movie;
    bool isLiveStream = false;
    PlaybackState playbackState = PlaybackState::stopped;
    std::optional<float> playbackRate;
    // Whole seconds.
    std::optional<std::int64_t> playbackDuration;
    // Fraction 0 to 1 of the media.
    std::optional<float> playbackProgress;
    // Seconds.
    std::optional<float> elapsedPlaybackTime;

    friend bool operator==(const NowPlayingInfo&, const NowPlayingInfo&) = default;
};

} // namespace platform::nowplaying
