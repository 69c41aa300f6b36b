#pragma once

#include "app/Models/Playlist.hpp"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The add-by-address form, for a new playlist or for editing a stored one. It only collects text;
// Done hands a Playlist to `completed`. The address must be an http or https address with a host
// before the form lets go of it. Main thread only.
class AddPlaylistByURLViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    // The playlist being edited (an opaque Playlist value), or nothing when adding.
    Q_PROPERTY(QVariant playlist READ playlistValue WRITE setPlaylistValue NOTIFY playlistChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
public:
    explicit AddPlaylistByURLViewModel(QObject* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QString url() const { return m_url; }
    void setUrl(const QString& url);
    const std::optional<Playlist>& playlist() const noexcept { return m_playlist; }
    // Prefills the fields with the playlist's name and address (empty when it has none).
    void setPlaylist(std::optional<Playlist> playlist);
    QVariant playlistValue() const;
    void setPlaylistValue(const QVariant& value);
    QString message() const { return m_message; }

    // Whether Done may close the form; sets the message shown under the fields when not.
    Q_INVOKABLE bool validate();
    // A copy of the edited playlist, or a new one (fresh id, state retrieving), with the typed name
    // and address exactly as typed.
    Playlist makePlaylist() const;
    // Hands makePlaylist() to `completed`, once: a later call (Done pressed again while the sheet
    // closes) does nothing. Call after the form has closed.
    Q_INVOKABLE void done();

signals:
    void nameChanged();
    void urlChanged();
    void playlistChanged();
    void messageChanged();
    void completed(const QVariant& playlist);

private:
    void setMessage(const QString& message);

    QString m_name;
    QString m_url;
    std::optional<Playlist> m_playlist;
    QString m_message;
    bool m_handedOver = false;
};
