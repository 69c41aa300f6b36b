#pragma once

#include "platform/nowplaying/NowPlayingInfo.hpp"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace platform::nowplaying {

// The MPRIS form of the now-playing information. The media type and the live flag have no key of
// MPRIS's own and go under the app's prefix. No address is ever part of it.
struct MprisMetadata {
    static constexpr const char* trackId = "/org/taloven/Taloven/NowPlaying";

    // The Metadata property: empty when nothing plays.
    static QVariantMap metadata(const std::optional<NowPlayingInfo>& info);
    // "Playing", "Paused" or "Stopped"; "Stopped" when nothing plays.
    static QString playbackStatus(const std::optional<NowPlayingInfo>& info);
    // MPRIS forbids a rate of 0: 1.0 unless a positive rate is known.
    static double rate(const std::optional<NowPlayingInfo>& info);
};

} // namespace platform::nowplaying
