/*
 * Publishes the now-playing info as an MPRIS2 player. The constructor attaches the root and player
 * adaptors to this object, exports them at objectPath and claims a bus name. setNowPlayingInfo
 * stores the new info, compares the MPRIS views of old and new, and sends one PropertiesChanged
 * with only the properties that changed. The adaptors read state back through nowPlayingInfo and
 * positionMicroseconds, and they forward D-Bus calls to dispatch, which runs the handlers added
 * with addHandler.
 */
#include "platform/nowplaying/MprisNowPlayingCenter.hpp"

#include "platform/nowplaying/MprisMetadata.hpp"
#include "platform/nowplaying/MprisPlayerAdaptor.hpp"
#include "platform/nowplaying/MprisRootAdaptor.hpp"

#include <QCoreApplication>
#include <QDBusMessage>
#include <algorithm>
#include <cmath>

namespace platform::nowplaying {

MprisNowPlayingCenter::MprisNowPlayingCenter(QDBusConnection connection, QString name, QString identity,
                                             QObject* parent)
    : QObject(parent)
    , m_connection(std::move(connection)) {
    // Both adaptors are children of this object, which deletes them. They must exist before
    // registerObject exports them with ExportAdaptors.
    new MprisRootAdaptor(this, std::move(identity), name);
    new MprisPlayerAdaptor(*this);
    // Without a connection nothing is registered. m_busName stays empty and m_objectRegistered
    // false, so announce sends nothing and the destructor releases nothing.
    if (!m_connection.isConnected()) {
        return;
    }
    m_objectRegistered =
        m_connection.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAdaptors);
    const auto base = QStringLiteral("org.mpris.MediaPlayer2.") + name;
    // The plain name is tried first and the per-process one second; the first accepted wins. If
    // both are refused the object can still be registered without a bus name.
    for (const auto& candidate :
         {base, base + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid())}) {
        if (m_connection.registerService(candidate)) {
            m_busName = candidate;
            break;
        }
    }
    // Starting the timer here gives positionMicroseconds a valid reference before the first
    // publication.
    m_sincePublished.start();
}

MprisNowPlayingCenter::~MprisNowPlayingCenter() {
    if (!m_busName.isEmpty()) {
        m_connection.unregisterService(m_busName);
    }
    if (m_objectRegistered) {
        m_connection.unregisterObject(QString::fromLatin1(objectPath));
    }
}

void MprisNowPlayingCenter::setNowPlayingInfo(std::optional<NowPlayingInfo> info) {
    const auto before = m_info;
    m_info = std::move(info);
    // Marks the moment of publication, from which positionMicroseconds advances a playing
    // position.
    m_sincePublished.restart();

    QVariantMap changed;
    // Comparing the MPRIS forms rather than NowPlayingInfo means a change only in fields they do
    // not carry, such as elapsedPlaybackTime, sends no signal.
    if (const auto metadata = MprisMetadata::metadata(m_info); metadata != MprisMetadata::metadata(before)) {
        changed.insert(QStringLiteral("Metadata"), metadata);
    }
    if (const auto status = MprisMetadata::playbackStatus(m_info);
        status != MprisMetadata::playbackStatus(before)) {
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    if (const auto rate = MprisMetadata::rate(m_info); rate != MprisMetadata::rate(before)) {
        changed.insert(QStringLiteral("Rate"), rate);
    }
    if (!changed.isEmpty()) {
        announce(changed);
    }
}

void MprisNowPlayingCenter::addHandler(RemoteCommand command, const QObject* context,
                                       RemoteCommandHandler handler) {
    m_handlers.add(command, context, std::move(handler));
}

qlonglong MprisNowPlayingCenter::positionMicroseconds() const {
    // No info, no elapsed time, or an infinite or NaN elapsed time reports 0.
    if (!m_info || !m_info->elapsedPlaybackTime || !std::isfinite(*m_info->elapsedPlaybackTime)) {
        return 0;
    }
    double seconds = *m_info->elapsedPlaybackTime;
    // Published at 10 s elapsed, read 2500 ms later at rate 1, the position is 12.5 s.
    if (m_info->playbackState == PlaybackState::playing) {
        seconds += static_cast<double>(m_sincePublished.elapsed()) / 1000.0 * MprisMetadata::rate(m_info);
    }
    // The position is capped at a positive length: 12.5 s with a duration of 12 gives 12 s.
    if (m_info->playbackDuration && *m_info->playbackDuration > 0) {
        seconds = std::min(seconds, static_cast<double>(*m_info->playbackDuration));
    }
    // Within int64 microseconds whatever the player reported.
    seconds = std::clamp(seconds, 0.0, 9.0e12);
    // 9.0e12 s times 1e6 is 9e18 µs, just under the int64 maximum of about 9.22e18.
    return static_cast<qlonglong>(seconds * 1000000.0);
}

void MprisNowPlayingCenter::announce(const QVariantMap& changed) {
    // With no exported object there is nobody to read the properties, so the signal is skipped.
    if (!m_objectRegistered) {
        return;
    }
    auto signal = QDBusMessage::createSignal(QString::fromLatin1(objectPath),
                                             QStringLiteral("org.freedesktop.DBus.Properties"),
                                             QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the changed values and an empty list of invalidated
    // properties, since every value is sent inline.
    signal << QString::fromLatin1(playerInterface) << changed << QStringList();
    m_connection.send(signal);
}

} // namespace platform::nowplaying
