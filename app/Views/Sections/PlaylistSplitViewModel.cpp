/*
 * Holds the browser's selections and derives from them the column a narrow window shows and
 * whether the channel column is locked. The chosen playlist follows the sidebar through a single
 * connection, which is replaced whenever another sidebar is set. Choosing a section or recording a
 * gate answer recomputes the lock. Any selection change recomputes the column. Setters emit only
 * on an actual change.
 */
#include "app/Views/Sections/PlaylistSplitViewModel.hpp"

#include "app/ProgrammeUpdater.hpp"
#include "app/Stores/AuthenticationStore.hpp"
#include "app/Stores/PlaylistStore.hpp"
#include "app/Views/Playlists/PlaylistsViewModel.hpp"

#include <utility>

PlaylistSplitViewModel::PlaylistSplitViewModel(QObject* parent)
    : QObject(parent) {
    // The filter's own signal is re-emitted so that the int property filterByChannelType notifies
    // QML.
    connect(&m_filter, &ChannelTypeFilter::changed, this,
            &PlaylistSplitViewModel::filterByChannelTypeChanged);
}

QVariant PlaylistSplitViewModel::selectedPlaylistValue() const {
    return m_selectedPlaylist ? QVariant::fromValue(*m_selectedPlaylist) : QVariant();
}

void PlaylistSplitViewModel::setSelectedPlaylist(const QVariant& playlist) {
    // An empty QVariant, or one of another type, becomes nullopt and clears the choice.
    setSelectedPlaylist(playlist.canConvert<Playlist>() ? std::optional(playlist.value<Playlist>())
                                                        : std::nullopt);
}

void PlaylistSplitViewModel::setSelectedPlaylist(std::optional<Playlist> playlist) {
    if (m_selectedPlaylist != playlist) {
        // Nothing else follows: the section and the filter keep their values.
        m_selectedPlaylist = std::move(playlist);
        emit selectedPlaylistChanged();
        // The lock is left alone, since it depends only on the section's playlistId.
        updateCompactColumn();
    }
}

QVariant PlaylistSplitViewModel::selectedSectionValue() const {
    return m_selectedSection ? QVariant::fromValue(*m_selectedSection) : QVariant();
}

void PlaylistSplitViewModel::setSelectedSection(const QVariant& section) {
    setSelectedSection(section.canConvert<Section>() ? std::optional(section.value<Section>())
                                                     : std::nullopt);
}

void PlaylistSplitViewModel::setSelectedSection(std::optional<Section> section) {
    if (m_selectedSection != section) {
        m_selectedSection = std::move(section);
        emit selectedSectionChanged();
        updateDetailLocked();
        updateCompactColumn();
    }
}

void PlaylistSplitViewModel::setSidebar(PlaylistsViewModel* sidebar) {
    if (m_sidebar == sidebar) {
        return;
    }
    // The earlier sidebar's link goes first. With a null sidebar the chosen playlist stays as it
    // was.
    disconnect(m_sidebarConnection);
    m_sidebar = sidebar;
    if (sidebar) {
        m_sidebarConnection = connect(sidebar, &PlaylistsViewModel::selectedPlaylistChanged, this,
                                      &PlaylistSplitViewModel::followSidebar);
        // The new sidebar's current choice is taken at once rather than on its next change.
        followSidebar();
    }
    emit sidebarChanged();
}

bool PlaylistSplitViewModel::back() {
    if (m_selectedSection) {
        // With a playlist and a section chosen, the first back goes from column 2 to 1, the second
        // goes from 1 to 0, and the third returns false.
        setSelectedSection(std::nullopt);
        return true;
    }
    if (m_selectedPlaylist) {
        if (m_sidebar) {
            // The sidebar's choice is cleared as well, because followSidebar copies it back on the
            // sidebar's next change. The direct clear below holds even without a sidebar.
            m_sidebar->select(std::nullopt);
        }
        setSelectedPlaylist(std::nullopt);
        return true;
    }
    return false;
}

void PlaylistSplitViewModel::notePlaylistGate(const QUuid& playlistId, bool locked) {
    if (locked) {
        // The set keeps one entry per playlist, so a repeated refusal or a grant for an unknown id
        // changes nothing.
        m_refusedPlaylists.insert(playlistId);
    } else {
        m_refusedPlaylists.remove(playlistId);
    }
    updateDetailLocked();
}

void PlaylistSplitViewModel::followSidebar() {
    if (m_sidebar) {
        setSelectedPlaylist(m_sidebar->selectedPlaylist());
    }
}

void PlaylistSplitViewModel::updateCompactColumn() {
    // The section is tested first, so a section still chosen after the playlist is cleared keeps
    // the channels column.
    const int column = m_selectedSection    ? ChannelsColumn
                       : m_selectedPlaylist ? SectionsColumn
                                            : PlaylistsColumn;
    if (m_compactColumn != column) {
        m_compactColumn = column;
        emit compactColumnChanged();
    }
}

void PlaylistSplitViewModel::updateDetailLocked() {
    // Without a chosen section the detail is never locked, whatever the set holds.
    const bool locked = m_selectedSection && m_refusedPlaylists.contains(m_selectedSection->playlistId);
    if (m_detailLocked != locked) {
        m_detailLocked = locked;
        emit detailLockedChanged();
    }
}
