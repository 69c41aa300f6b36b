/*
 * Applies the reporting rules to three fields that mediaStarted() resets for each media.
 */
#include "platform/media/PlaybackReporter.hpp"

namespace platform::media {

void PlaybackReporter::mediaStarted() noexcept {
    m_lastState = StreamPlayerState::opening;
    m_lastPlayingTime = 0;
    m_startValuesApplied = false;
}

PlaybackReporter::TimeDecision PlaybackReporter::timeChanged(std::int64_t timeMs) noexcept {
    TimeDecision decision;
    // The distance either way; for example last 1000 and now 850 gives 150, too little to report
    // playing.
    const auto moved = timeMs > m_lastPlayingTime ? timeMs - m_lastPlayingTime : m_lastPlayingTime - timeMs;
    if (m_lastState == StreamPlayerState::playing || moved <= 199)
        return decision;
    decision.reportPlaying = true;
    m_lastState = StreamPlayerState::playing;
    m_lastPlayingTime = timeMs;
    if (!m_startValuesApplied) {
        m_startValuesApplied = true;
        decision.applyStartValues = true;
    }
    return decision;
}

bool PlaybackReporter::stateChanged(StreamPlayerState state) noexcept {
    // Playing is never reported here, only through timeChanged().
    if (state == StreamPlayerState::playing || state == m_lastState)
        return false;
    m_lastState = state;
    return true;
}

} // namespace platform::media
