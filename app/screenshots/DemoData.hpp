#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

namespace TVKDB {
class AppDatabase;
}
class DemoPictureServer;

// The tour's demo content, written into the app's database: one playlist whose sections hold live
// channels (with playlist logos, a backend picture, a refused logo, none; locked; with and without
// guide data), films and series episodes, and today's programmes around now. QML reaches the
// channels by name through the singleton `Demo` of the module TalovenDemo. Main thread only.
class DemoData : public QObject {
    Q_OBJECT
public:
    DemoData(TVKDB::AppDatabase& database, const DemoPictureServer& server, QObject* parent = nullptr);

    // The channel of that name as the stores read it (lock state included), as an opaque value.
    Q_INVOKABLE QVariant channel(const QString& name) const;
    // The playlist or section of that name as the stores read them, as opaque values.
    Q_INVOKABLE QVariant playlist(const QString& name) const;
    Q_INVOKABLE QVariant section(const QString& name) const;
    // The playlist's id as the playlists list gives it.
    Q_INVOKABLE QString playlistId(const QString& name) const;
    // The address of one of the picture server's pictures.
    Q_INVOKABLE QString pictureUrl(const QString& name) const;

private:
    // Channels as QVariant of Channel, so that this header stays light for moc.
    QHash<QString, QVariant> m_channels;
    QHash<QString, QVariant> m_playlists;
    QHash<QString, QVariant> m_sections;
    const DemoPictureServer& m_server;
};
