/*
 * Builds the track lists the player shows. It pairs the player's index and name lists into tracks,
 * and finds the current track by its index, falling back to the disabled entry.
 */
#include "platform/media/StreamTrack.hpp"

#include <algorithm>

namespace platform::media {

StreamTracks pairTracks(const QList<int>& indexes, const QList<QString>& names) {
    StreamTracks tracks;
    // Extra entries of the longer list are dropped: three indexes and two names give two tracks.
    const auto count = std::min(indexes.size(), names.size());
    tracks.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        tracks.append({indexes[i], names[i]});
    return tracks;
}

StreamTrack currentTrack(const StreamTracks& tracks, int currentIndex) {
    const auto found = std::find_if(tracks.begin(), tracks.end(),
                                    [&](const StreamTrack& t) { return t.index == currentIndex; });
    return found == tracks.end() ? StreamTrack::disabled() : *found;
}

} // namespace platform::media
