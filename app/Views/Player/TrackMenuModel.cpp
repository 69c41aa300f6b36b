/*
 * Lists a player's tracks and marks the current one. update() is the only way in: it resets the
 * whole model when the list differs, and emits per-row dataChanged when only the current track
 * moved.
 */
#include "app/Views/Player/TrackMenuModel.hpp"

TrackMenuModel::TrackMenuModel(QObject* parent)
    : QAbstractListModel(parent) {}

void TrackMenuModel::update(std::vector<Track> tracks, int currentIndex) {
    // Compares whole Tracks, index and title, so a change in either one resets the model.
    if (tracks != m_tracks) {
        beginResetModel();
        m_tracks = std::move(tracks);
        // Set inside the reset, so views rebuilt afterward read the new mark.
        m_currentIndex = currentIndex;
        endResetModel();
        return;
    }
    // Same list and same current track: no signals.
    if (currentIndex == m_currentIndex) {
        return;
    }
    const auto previous = m_currentIndex;
    m_currentIndex = currentIndex;
    // Only rows whose track index is the old or the new current one are refreshed; when several
    // rows share such an index, each of them is refreshed.
    for (int row = 0; row < rowCount(); ++row) {
        const auto trackIndex = m_tracks[static_cast<std::size_t>(row)].index;
        if (trackIndex == previous || trackIndex == currentIndex) {
            emit dataChanged(index(row), index(row), {CheckedRole});
        }
    }
}

int TrackMenuModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_tracks.size());
}

QVariant TrackMenuModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const auto& track = m_tracks[static_cast<std::size_t>(index.row())];
    switch (role) {
    case TrackIndexRole:
        return track.index;
    case TitleRole:
    // The title also answers Qt::DisplayRole, for views that read the default role.
    case Qt::DisplayRole:
        return track.title;
    case CheckedRole:
        // Compared by track index, not by row, so a current index of -1 checks only a track listed
        // with index -1.
        return track.index == m_currentIndex;
    default:
        return {};
    }
}

QHash<int, QByteArray> TrackMenuModel::roleNames() const {
    return {{TrackIndexRole, "trackIndex"}, {TitleRole, "title"}, {CheckedRole, "isChecked"}};
}
