#pragma once

#include "app/Models/Playlist.hpp"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The panel-login form: a name and the panel's base address, user name and password, turned into
// the panel's M3U address. The password lives only inside that address. The base address must be
// an http or https address with a host before the form lets go of it. Main thread only.
class AddPlaylistByXtreamCodesViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged)
    Q_PROPERTY(QString baseURL MEMBER m_baseURL NOTIFY baseURLChanged)
    Q_PROPERTY(QString username MEMBER m_username NOTIFY usernameChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY passwordChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
public:
    explicit AddPlaylistByXtreamCodesViewModel(QObject* parent = nullptr);

    // The panel's M3U address from the current texts.
    QString m3uUrl() const;
    QString message() const { return m_message; }

    // Whether Done may close the form; sets the message shown under the fields when not.
    Q_INVOKABLE bool validate();
    // A new playlist (fresh id, state retrieving) with the typed name and the panel address.
    Playlist makePlaylist() const;
    // Hands makePlaylist() to `completed`, once: a later call (Done pressed again while the sheet
    // closes) does nothing. Call after the form has closed.
    Q_INVOKABLE void done();

signals:
    void nameChanged();
    void baseURLChanged();
    void usernameChanged();
    void passwordChanged();
    void messageChanged();
    void completed(const QVariant& playlist);

private:
    void setMessage(const QString& message);

    QString m_name;
    QString m_baseURL;
    QString m_username;
    QString m_password;
    QString m_message;
    bool m_handedOver = false;
};
