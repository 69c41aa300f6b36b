/*
 * Converts raw numbers and libVLC's states into StreamPlayerState and names states for logs. Input
 * outside the known values becomes error rather than an unnamed enumerator.
 */
#include "platform/media/StreamPlayerState.hpp"

#include <vlc/vlc.h>

namespace platform::media {

StreamPlayerState streamPlayerStateFromRaw(int raw) noexcept {
    // The range matches the enumerators: 5 gives playing, and 8 or -1 gives error.
    if (raw < 0 || raw > 7)
        return StreamPlayerState::error;
    return static_cast<StreamPlayerState>(raw);
}

StreamPlayerState streamPlayerStateFromVlc(int vlcState) noexcept {
    // Both nothing special and stopped give stopped, so the mapping cannot be reversed; esAdded is
    // never produced here.
    switch (vlcState) {
    case libvlc_NothingSpecial:
        return StreamPlayerState::stopped;
    case libvlc_Opening:
        return StreamPlayerState::opening;
    case libvlc_Buffering:
        return StreamPlayerState::buffering;
    case libvlc_Playing:
        return StreamPlayerState::playing;
    case libvlc_Paused:
        return StreamPlayerState::paused;
    case libvlc_Stopped:
        return StreamPlayerState::stopped;
    case libvlc_Ended:
        return StreamPlayerState::ended;
    case libvlc_Error:
        return StreamPlayerState::error;
    default:
        return StreamPlayerState::error;
    }
}

QString streamPlayerStateName(StreamPlayerState state) {
    switch (state) {
    case StreamPlayerState::stopped:
        return QStringLiteral("stopped");
    case StreamPlayerState::opening:
        return QStringLiteral("opening");
    case StreamPlayerState::buffering:
        return QStringLiteral("buffering");
    case StreamPlayerState::ended:
        return QStringLiteral("ended");
    case StreamPlayerState::error:
        return QStringLiteral("error");
    case StreamPlayerState::playing:
        return QStringLiteral("playing");
    case StreamPlayerState::paused:
        return QStringLiteral("paused");
    case StreamPlayerState::esAdded:
        return QStringLiteral("esAdded");
    }
    // Reached only for a value outside the enumerators, such as one cast from 9.
    return QStringLiteral("error");
}

} // namespace platform::media
