#pragma once

#include "app/Models/Playlist.hpp"
#include "app/Models/Section.hpp"
#include "app/Views/Channels/ChannelTypeFilter.hpp"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

class PlaylistsViewModel;

// The three-column browser's state: the chosen playlist (the sidebar's choice), the chosen section
// and the type filter the sections list and the section's channels share, each a copy written by its
// column. A narrow window shows the same columns as one drill-down stack, as deep as the selections
// reach; going back clears the selection of the column left, as a collapsed split view does.
//
// The channel column also follows the sections list's lock gate: a section whose playlist's gate was
// refused, and not granted since, is shown as locked, so that a locked playlist refused on a later
// appearance does not go on showing its channels. Main thread only.
class PlaylistSplitViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A Playlist value, or nothing.
    Q_PROPERTY(QVariant selectedPlaylist READ selectedPlaylistValue WRITE setSelectedPlaylist NOTIFY
                   selectedPlaylistChanged)
    Q_PROPERTY(bool hasSelectedPlaylist READ hasSelectedPlaylist NOTIFY selectedPlaylistChanged)
    Q_PROPERTY(QString selectedPlaylistName READ selectedPlaylistName NOTIFY selectedPlaylistChanged)
    // A Section value, or nothing.
    Q_PROPERTY(QVariant selectedSection READ selectedSectionValue WRITE setSelectedSection NOTIFY
                   selectedSectionChanged)
    Q_PROPERTY(bool hasSelectedSection READ hasSelectedSection NOTIFY selectedSectionChanged)
    // The shared filter as the section's channels take it, and its raw value as the sections list
    // takes it: -1 for all types, otherwise the type's raw value.
    Q_PROPERTY(ChannelTypeFilter* channelTypeFilter READ channelTypeFilter CONSTANT)
    Q_PROPERTY(int filterByChannelType READ filterByChannelType WRITE setFilterByChannelType NOTIFY
                   filterByChannelTypeChanged)
    Q_PROPERTY(bool detailLocked READ detailLocked NOTIFY detailLockedChanged)
    // The playlists screen's view-model, whose choice becomes the chosen playlist.
    Q_PROPERTY(PlaylistsViewModel* sidebar READ sidebar WRITE setSidebar NOTIFY sidebarChanged)
    // The column a narrow window shows, the deepest one the selections reach: 0 playlists,
    // 1 sections, 2 channels.
    Q_PROPERTY(int compactColumn READ compactColumn NOTIFY compactColumnChanged)
public:
    enum Column { PlaylistsColumn = 0, SectionsColumn = 1, ChannelsColumn = 2 };
    Q_ENUM(Column)

    explicit PlaylistSplitViewModel(QObject* parent = nullptr);

    const std::optional<Playlist>& selectedPlaylist() const noexcept { return m_selectedPlaylist; }
    QVariant selectedPlaylistValue() const;
    // Anything but a Playlist value clears the selection.
    void setSelectedPlaylist(const QVariant& playlist);
    void setSelectedPlaylist(std::optional<Playlist> playlist);
    bool hasSelectedPlaylist() const noexcept { return m_selectedPlaylist.has_value(); }
    QString selectedPlaylistName() const { return m_selectedPlaylist ? m_selectedPlaylist->name : QString(); }

    const std::optional<Section>& selectedSection() const noexcept { return m_selectedSection; }
    QVariant selectedSectionValue() const;
    void setSelectedSection(const QVariant& section);
    void setSelectedSection(std::optional<Section> section);
    bool hasSelectedSection() const noexcept { return m_selectedSection.has_value(); }

    ChannelTypeFilter* channelTypeFilter() { return &m_filter; }
    int filterByChannelType() const { return m_filter.rawValue(); }
    void setFilterByChannelType(int channelType) { m_filter.setRawValue(channelType); }

    bool detailLocked() const noexcept { return m_detailLocked; }
    PlaylistsViewModel* sidebar() const { return m_sidebar; }
    void setSidebar(PlaylistsViewModel* sidebar);
    int compactColumn() const noexcept { return m_compactColumn; }

    // Back one column of the drill-down stack by clearing the deepest selection (through the
    // sidebar for the playlist). False at the first column.
    Q_INVOKABLE bool back();
    // The sections list's gate answer for a playlist.
    Q_INVOKABLE void notePlaylistGate(const QUuid& playlistId, bool locked);

signals:
    void selectedPlaylistChanged();
    void selectedSectionChanged();
    void filterByChannelTypeChanged();
    void detailLockedChanged();
    void sidebarChanged();
    void compactColumnChanged();

private:
    void followSidebar();
    void updateCompactColumn();
    void updateDetailLocked();

    std::optional<Playlist> m_selectedPlaylist;
    std::optional<Section> m_selectedSection;
    ChannelTypeFilter m_filter;
    // Playlists whose latest gate answer was a refusal.
    QSet<QUuid> m_refusedPlaylists;
    bool m_detailLocked = false;
    QPointer<PlaylistsViewModel> m_sidebar;
    QMetaObject::Connection m_sidebarConnection;
    int m_compactColumn = PlaylistsColumn;
};
