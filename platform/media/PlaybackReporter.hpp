#pragma once

#include "platform/media/StreamPlayerState.hpp"

#include <cstdint>

namespace platform::media {

// The reporting rules of the player, apart from any player: which time and state changes of the
// media player become reports. Main thread only.
//
// - Every time change is reported as a tick. When the last reported state is not `playing` and the
//   time moved more than 199 ms (either way) from the last playing time, `playing` is reported too
//   and the time becomes the last playing time; the first such report after a media started asks
//   for the start values to be applied.
// - A state change other than `playing` is reported when it differs from the last reported state,
//   which starts as `opening`: so the first `opening` of a media is never reported, and `playing`
//   comes only from time changes.
class PlaybackReporter {
public:
    struct TimeDecision {
        bool reportPlaying = false;
        bool applyStartValues = false;
    };

    // A new media starts: last state opening, last playing time 0, start values not applied.
    void mediaStarted() noexcept;

    TimeDecision timeChanged(std::int64_t timeMs) noexcept;
    // Whether to report this state.
    bool stateChanged(StreamPlayerState state) noexcept;

    StreamPlayerState lastReportedState() const noexcept { return m_lastState; }

private:
    StreamPlayerState m_lastState = StreamPlayerState::opening;
    std::int64_t m_lastPlayingTime = 0;
    bool m_startValuesApplied = false;
};

} // namespace platform::media
