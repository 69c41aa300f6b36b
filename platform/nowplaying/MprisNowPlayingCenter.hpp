#pragma once

#include "platform/nowplaying/NowPlayingCenter.hpp"
#include "platform/nowplaying/RemoteCommandHandlers.hpp"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

namespace platform::nowplaying {

// Now playing as an MPRIS2 player on the session bus: the object /org/mpris/MediaPlayer2 with
// org.mpris.MediaPlayer2 and org.mpris.MediaPlayer2.Player, under the bus name
// org.mpris.MediaPlayer2.<name> (or, when another process holds it, with ".instance<pid>"
// appended). Every change of the published information is announced with PropertiesChanged;
// between publications the position advances by itself while playing. Main thread only; the
// D-Bus calls it answers arrive on the main thread too.
class MprisNowPlayingCenter final : public QObject, public NowPlayingCenter {
    Q_OBJECT
public:
    static constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";

    MprisNowPlayingCenter(QDBusConnection connection, QString name = QStringLiteral("taloven"),
                          QString identity = QStringLiteral("Taloven"), QObject* parent = nullptr);
    ~MprisNowPlayingCenter() override;

    // The bus name held, empty when the bus refused both names or there is no bus.
    const QString& busName() const noexcept { return m_busName; }

    void setNowPlayingInfo(std::optional<NowPlayingInfo> info) override;
    const std::optional<NowPlayingInfo>& nowPlayingInfo() const override { return m_info; }
    void addHandler(RemoteCommand command, const QObject* context, RemoteCommandHandler handler) override;

    // The position now: the published elapsed time, advanced by the rate while playing and held
    // within the length.
    qlonglong positionMicroseconds() const;
    void dispatch(RemoteCommand command) { m_handlers.dispatch(command); }

private:
    void announce(const QVariantMap& changed);

    QDBusConnection m_connection;
    QString m_busName;
    bool m_objectRegistered = false;
    std::optional<NowPlayingInfo> m_info;
    QElapsedTimer m_sincePublished;
    RemoteCommandHandlers m_handlers;
};

} // namespace platform::nowplaying
