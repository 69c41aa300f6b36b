/*
 * Turns a selection into the index the player gets: with -1, 3 and 5 listed, automatic gives 3 and
 * index 7 gives -1.
 */
#include "platform/media/TrackSelection.hpp"

namespace platform::media {

int TrackSelection::resolve(const QList<int>& listed) const {
    if (m_automatic) {
        for (int index : listed)
            if (index != -1)
                return index;
        return -1;
    }
    return listed.contains(m_index) ? m_index : -1;
}

} // namespace platform::media
