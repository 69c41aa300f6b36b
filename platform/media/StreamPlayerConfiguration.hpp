#pragma once

#include "platform/media/TrackSelection.hpp"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <optional>

namespace platform::media {

// What the player plays: a stream address and how to start it. Every screen builds it from the
// address alone; the other fields keep these defaults, which the user sees.
struct StreamPlayerConfiguration {
    enum class Scaling { fit, fill };

    QUrl url;
    bool autoPlay = true;
    std::int64_t startTimeMs = 0;
    Scaling scaling = Scaling::fit;
    bool replay = false;
    float rate = 1.0F;
    TrackSelection subtitleTrack = TrackSelection::automatic();
    TrackSelection audioTrack = TrackSelection::automatic();
    // Absent: the player decides.
    std::optional<int> subtitleSize;
    // Empty: the system font.
    QString subtitleFontFamily;
    int subtitleFontPointSize = 14;
    QColor subtitleColor = Qt::white;
    QList<QUrl> extraSubtitleFiles;
    QList<QUrl> extraAudioFiles;
    // Options handed to the media (":network-caching=…"); none by default.
    QStringList mediaOptions;

    static StreamPlayerConfiguration fromAddress(const QUrl& url);

    // Whether the address can be handed to the player at all (an absolute address with a scheme).
    bool hasPlayableAddress() const;

    friend bool operator==(const StreamPlayerConfiguration&, const StreamPlayerConfiguration&) = default;
};

} // namespace platform::media
