/*
 * Pure static functions turn the optional now-playing info into MPRIS property values. Each treats
 * an empty optional as nothing playing.
 */
#include "platform/nowplaying/MprisMetadata.hpp"

#include <QDBusObjectPath>

namespace platform::nowplaying {

QVariantMap MprisMetadata::metadata(const std::optional<NowPlayingInfo>& info) {
    QVariantMap map;
    if (!info) {
        return map;
    }
    // The track id is the fixed trackId path for every item, so Metadata differs between items
    // only through its other keys.
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(trackId))));
    map.insert(QStringLiteral("xesam:title"), info->title);
    map.insert(QStringLiteral("taloven:mediaType"), static_cast<uint>(info->mediaType));
    map.insert(QStringLiteral("taloven:isLiveStream"), info->isLiveStream);
    // The length is sent only when known and positive, converted from whole seconds to
    // microseconds: 90 becomes 90000000.
    if (info->playbackDuration && *info->playbackDuration > 0) {
        map.insert(QStringLiteral("mpris:length"), static_cast<qlonglong>(*info->playbackDuration * 1000000));
    }
    return map;
}

QString MprisMetadata::playbackStatus(const std::optional<NowPlayingInfo>& info) {
    if (!info) {
        return QStringLiteral("Stopped");
    }
    switch (info->playbackState) {
    case PlaybackState::playing:
        return QStringLiteral("Playing");
    case PlaybackState::paused:
        return QStringLiteral("Paused");
    case PlaybackState::stopped:
        // Stopped falls out of the switch to the same "Stopped" returned below, which also answers
        // any value outside the enum.
        break;
    }
    return QStringLiteral("Stopped");
}

double MprisMetadata::rate(const std::optional<NowPlayingInfo>& info) {
    // A missing, zero, negative or NaN rate yields 1.0. A rate of 0 reported while paused
    // therefore still publishes 1.0.
    if (info && info->playbackRate && *info->playbackRate > 0) {
        return *info->playbackRate;
    }
    return 1.0;
}

} // namespace platform::nowplaying
