#pragma once

#include "app/Models/Playlist.hpp"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The add-by-share-code form: a name, the share code and its password, handed over as typed in a
// new playlist whose address is the marker address and a fresh UUID. Main thread only.
class AddPlaylistByCodeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged)
    Q_PROPERTY(QString code MEMBER m_code NOTIFY codeChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY passwordChanged)
public:
    // An http address whose host names no server (the .invalid domain is reserved for that). The
    // file of such a playlist comes from the sharing service, never from this address.
    static constexpr const char* DefaultImportedPlaylistUrl = "http://shared-playlist.invalid";

    explicit AddPlaylistByCodeViewModel(QObject* parent = nullptr);

    // Fresh id, the typed name, code (as ticketId) and password, the marker address followed by "/"
    // and a fresh upper-case UUID, state retrieving.
    Playlist makePlaylist() const;
    // Hands makePlaylist() to `completed`, once: a later call (Done pressed again while the sheet
    // closes) does nothing. Call after the form has closed.
    Q_INVOKABLE void done();

signals:
    void nameChanged();
    void codeChanged();
    void passwordChanged();
    void completed(const QVariant& playlist);

private:
    QString m_name;
    QString m_code;
    QString m_password;
    bool m_handedOver = false;
};
