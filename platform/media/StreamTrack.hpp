#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace platform::media {

// One audio or subtitle track as the player lists it. Index -1 is the entry that switches the kind
// off.
struct StreamTrack {
    Q_GADGET
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString title MEMBER title)
public:
    int index = -1;
    QString title;

    // The entry that stands for "no track".
    static StreamTrack disabled() { return {-1, QStringLiteral("Disable")}; }

    friend bool operator==(const StreamTrack&, const StreamTrack&) = default;
};

using StreamTracks = QList<StreamTrack>;

// The player's index list paired position by position with its name list (as many pairs as the
// shorter list has entries).
StreamTracks pairTracks(const QList<int>& indexes, const QList<QString>& names);

// The listed track whose index is `currentIndex`; the disabled entry when none is.
StreamTrack currentTrack(const StreamTracks& tracks, int currentIndex);

} // namespace platform::media
