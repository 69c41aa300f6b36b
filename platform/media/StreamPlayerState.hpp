#pragma once

#include <QString>

namespace platform::media {

// The player's states with numbers of their own, so that nothing outside this layer depends on
// libVLC's numbering.
enum class StreamPlayerState : int {
    stopped = 0,
    opening = 1,
    buffering = 2,
    ended = 3,
    error = 4,
    playing = 5,
    paused = 6,
    esAdded = 7,
};

// A raw value of our own numbering; anything outside 0 to 7 is an error.
StreamPlayerState streamPlayerStateFromRaw(int raw) noexcept;

// libVLC's libvlc_state_t (0 nothing special … 7 error), mapped case by case; unknown values are
// an error.
StreamPlayerState streamPlayerStateFromVlc(int vlcState) noexcept;

// "stopped", "opening" … for logs and tests.
QString streamPlayerStateName(StreamPlayerState state);

} // namespace platform::media
