#include "app/Views/Sections/PlaylistSplitViewModel.hpp"

#include "app/Views/Sections/SectionsFilterOption.hpp"

#include <utility>

PlaylistSplitViewModel::PlaylistSplitViewModel(QObject* parent)
    : QObject(parent) {}

QVariant PlaylistSplitViewModel::selectedPlaylistValue() const {
    return m_selectedPlaylist ? QVariant::fromValue(*m_selectedPlaylist) : QVariant();
}

void PlaylistSplitViewModel::setSelectedPlaylist(const QVariant& playlist) {
    setSelectedPlaylist(playlist.canConvert<Playlist>() ? std::optional(playlist.value<Playlist>())
                                                        : std::nullopt);
}

void PlaylistSplitViewModel::setSelectedPlaylist(std::optional<Playlist> playlist) {
    if (m_selectedPlaylist != playlist) {
        // Nothing else follows: the section and the filter keep their values.
        m_selectedPlaylist = std::move(playlist);
        emit selectedPlaylistChanged();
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
    }
}

void PlaylistSplitViewModel::setFilterByChannelType(int channelType) {
    const auto value = SectionsFilterOption::toInt(SectionsFilterOption::fromInt(channelType));
    if (m_filterByChannelType != value) {
        m_filterByChannelType = value;
        emit filterByChannelTypeChanged();
    }
}

bool PlaylistSplitViewModel::detailLocked() const {
    return m_detailLocked;
}

void PlaylistSplitViewModel::setCompact(bool compact) {
    if (m_compact != compact) {
        m_compact = compact;
        emit compactChanged();
    }
}

void PlaylistSplitViewModel::pickPlaylist(const QVariant& playlist) {
    setSelectedPlaylist(playlist);
    if (m_selectedPlaylist) {
        setCompactColumn(SectionsColumn);
    }
}

void PlaylistSplitViewModel::pickSection(const QVariant& section) {
    setSelectedSection(section);
    if (m_selectedSection) {
        setCompactColumn(ChannelsColumn);
    }
}

bool PlaylistSplitViewModel::back() {
    if (m_compactColumn == PlaylistsColumn) {
        return false;
    }
    setCompactColumn(m_compactColumn - 1);
    return true;
}

void PlaylistSplitViewModel::notePlaylistGate(const QUuid& playlistId, bool locked) {
    if (locked) {
        m_refusedPlaylists.insert(playlistId);
    } else {
        m_refusedPlaylists.remove(playlistId);
    }
    updateDetailLocked();
}

void PlaylistSplitViewModel::setCompactColumn(int column) {
    if (m_compactColumn != column) {
        m_compactColumn = column;
        emit compactColumnChanged();
    }
}

void PlaylistSplitViewModel::updateDetailLocked() {
    const bool locked = m_selectedSection && m_refusedPlaylists.contains(m_selectedSection->playlistId);
    if (m_detailLocked != locked) {
        m_detailLocked = locked;
        emit detailLockedChanged();
    }
}
