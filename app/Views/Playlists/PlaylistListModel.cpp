/*
 * Exposes a vector of Playlist values to QML as a flat list model, one row per playlist in the
 * given order. data() derives each role from the stored playlist, with the status text and
 * processing flag coming from PlaylistRowText. setPlaylists() either refreshes changed rows in
 * place or resets the model, depending on whether the ids line up. replace(), playlist() and
 * indexOf() find rows by id with a linear search.
 */
#include "app/Views/Playlists/PlaylistListModel.hpp"

#include "app/Views/Playlists/PlaylistRowText.hpp"

#include <algorithm>

PlaylistListModel::PlaylistListModel(QObject* parent)
    : QAbstractListModel(parent) {}

int PlaylistListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows, and any valid parent has none.
    return parent.isValid() ? 0 : count();
}

QVariant PlaylistListModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid indexes, out-of-range rows and indexes with a parent, so the row cast and
    // subscript below stay in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const auto& playlist = m_playlists[static_cast<std::size_t>(index.row())];
    switch (role) {
    case PlaylistIdRole:
        // Without braces, which is the same text that indexOf() and the view model's row lookups
        // parse back.
        return playlist.id.toString(QUuid::WithoutBraces);
    // Both roles give the name, so views that use the default display role show the same text as
    // the name role.
    case Qt::DisplayRole:
    case NameRole:
        return playlist.name;
    case StatusLineRole:
        return PlaylistRowText::statusLine(playlist);
    case IsLockedRole:
        return playlist.isLocked;
    case IsProcessingRole:
        return PlaylistRowText::isProcessing(playlist.state);
    case IsSelectableRole:
        return playlist.state == TVKDB::PlaylistProcesingState::none;
    case CanEditRole:
        // A playlist with a local path has no editable source address, so it is the one case that
        // gets false.
        return !playlist.localPath.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> PlaylistListModel::roleNames() const {
    return {{PlaylistIdRole, "playlistId"},
            {NameRole, "name"},
            {StatusLineRole, "statusLine"},
            {IsLockedRole, "isLocked"},
            {IsProcessingRole, "isProcessing"},
            {IsSelectableRole, "isSelectable"},
            {CanEditRole, "canEdit"}};
}

std::optional<Playlist> PlaylistListModel::playlist(const QUuid& id) const {
    const auto found = std::find_if(m_playlists.begin(), m_playlists.end(),
                                    [&](const Playlist& playlist) { return playlist.id == id; });
    if (found == m_playlists.end()) {
        return std::nullopt;
    }
    return *found;
}

void PlaylistListModel::setPlaylists(std::vector<Playlist> playlists) {
    // The four-iterator std::equal also compares the lengths, so [A,B] against [A,B,C] is not the
    // same rows. Only ids are compared here; the full values are compared per row below.
    const bool sameRows =
        std::equal(m_playlists.begin(), m_playlists.end(), playlists.begin(), playlists.end(),
                   [](const Playlist& left, const Playlist& right) { return left.id == right.id; });
    if (sameRows) {
        // For example, [A,B] replaced by [A,B'] where only B's state changed gives one dataChanged
        // for row 1 and no reset. [A,B] replaced by [B,A] resets the model.
        for (std::size_t row = 0; row < playlists.size(); ++row) {
            if (m_playlists[row] != playlists[row]) {
                // Moving out of the incoming vector is fine because each element is read only
                // once, at its own row.
                m_playlists[row] = std::move(playlists[row]);
                const auto changed = index(static_cast<int>(row));
                emit dataChanged(changed, changed);
            }
        }
        return;
    }
    beginResetModel();
    m_playlists = std::move(playlists);
    endResetModel();
    // Sent after every reset, even when the count stays the same, such as [A,B] becoming [C,D].
    emit countChanged();
}

void PlaylistListModel::replace(const Playlist& playlist) {
    const auto found = std::find_if(m_playlists.begin(), m_playlists.end(),
                                    [&](const Playlist& entry) { return entry.id == playlist.id; });
    // Unknown ids and identical values are ignored, so no signal is sent for a no-op update.
    if (found == m_playlists.end() || *found == playlist) {
        return;
    }
    *found = playlist;
    const auto changed = index(static_cast<int>(found - m_playlists.begin()));
    emit dataChanged(changed, changed);
}

int PlaylistListModel::indexOf(const QString& playlistId) const {
    const auto id = QUuid::fromString(playlistId);
    // Text that is not a UUID parses to the null id, which is answered with -1 before searching.
    if (id.isNull()) {
        return -1;
    }
    const auto found = std::find_if(m_playlists.begin(), m_playlists.end(),
                                    [&](const Playlist& playlist) { return playlist.id == id; });
    return found == m_playlists.end() ? -1 : static_cast<int>(found - m_playlists.begin());
}
