#pragma once

#include "app/Models/Playlist.hpp"

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

// The playlists screen's list: one row per playlist, in the order given, with the row's display
// strings and the flags that decide which actions it offers. Main thread only.
class PlaylistListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The playlists screen owns its list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        PlaylistIdRole = Qt::UserRole + 1,
        NameRole,
        StatusLineRole,
        IsLockedRole,
        IsProcessingRole,
        // The row can be chosen only in state none.
        IsSelectableRole,
        // Edit and Reload only for a playlist that was not imported by share code.
        CanEditRole,
    };

    explicit PlaylistListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_playlists.size()); }
    const std::vector<Playlist>& playlists() const noexcept { return m_playlists; }
    std::optional<Playlist> playlist(const QUuid& id) const;
    // The row of the playlist of that id (its text, as the rows give it); -1 when none has it.
    Q_INVOKABLE int indexOf(const QString& playlistId) const;

    // Replaces the whole list. The same playlists in the same order only refresh their rows, so
    // that open menus and swiped rows stay where they are while a playlist is processed.
    void setPlaylists(std::vector<Playlist> playlists);
    // Replaces the playlist with the same id, if the list has it.
    void replace(const Playlist& playlist);

signals:
    void countChanged();

private:
    std::vector<Playlist> m_playlists;
};
