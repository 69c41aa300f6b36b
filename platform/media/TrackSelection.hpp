#pragma once

#include <QList>

namespace platform::media {

// Which track to make current: a given index, or the first listed track that is not the "off"
// entry.
class TrackSelection {
public:
    static TrackSelection index(int index) noexcept { return TrackSelection(false, index); }
    static TrackSelection automatic() noexcept { return TrackSelection(true, -1); }

    bool isAutomatic() const noexcept { return m_automatic; }
    int requestedIndex() const noexcept { return m_index; }

    // The index to give the player, given its current index list: an index not in the list
    // becomes -1 (off); automatic becomes the first listed index other than -1, else -1.
    int resolve(const QList<int>& listed) const;

    friend bool operator==(const TrackSelection&, const TrackSelection&) = default;

private:
    TrackSelection(bool automatic, int index) noexcept
        : m_automatic(automatic)
        , m_index(index) {}

    bool m_automatic;
    int m_index;
};

} // namespace platform::media
