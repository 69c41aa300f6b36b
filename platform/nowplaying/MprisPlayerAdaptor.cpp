/*
 * Each property reads through to the centre and MprisMetadata, so it always reflects the latest
 * published info. Each control method becomes a RemoteCommand dispatched to the centre's handlers.
 */
#include "platform/nowplaying/MprisPlayerAdaptor.hpp"

#include "platform/nowplaying/MprisMetadata.hpp"
#include "platform/nowplaying/MprisNowPlayingCenter.hpp"

namespace platform::nowplaying {

// The centre is the adaptor's Qt parent. This is how its interface is exported on the centre's
// object, and the centre also deletes it.
MprisPlayerAdaptor::MprisPlayerAdaptor(MprisNowPlayingCenter& center)
    : QDBusAbstractAdaptor(&center)
    , m_center(center) {}

QString MprisPlayerAdaptor::playbackStatus() const {
    return MprisMetadata::playbackStatus(m_center.nowPlayingInfo());
}

double MprisPlayerAdaptor::rate() const {
    return MprisMetadata::rate(m_center.nowPlayingInfo());
}

QVariantMap MprisPlayerAdaptor::metadata() const {
    return MprisMetadata::metadata(m_center.nowPlayingInfo());
}

qlonglong MprisPlayerAdaptor::position() const {
    return m_center.positionMicroseconds();
}

void MprisPlayerAdaptor::Pause() {
    m_center.dispatch(RemoteCommand::pause);
}

// The choice follows the published state: playing sends pause, while paused, stopped or no info
// sends play.
void MprisPlayerAdaptor::PlayPause() {
    const auto& info = m_center.nowPlayingInfo();
    m_center.dispatch(info && info->playbackState == PlaybackState::playing ? RemoteCommand::pause
                                                                            : RemoteCommand::play);
}

void MprisPlayerAdaptor::Stop() {
    m_center.dispatch(RemoteCommand::stop);
}

void MprisPlayerAdaptor::Play() {
    m_center.dispatch(RemoteCommand::play);
}

// An offset of 0 dispatches nothing. Offsets of +10000000 and +1 both send skipForward.
void MprisPlayerAdaptor::Seek(qlonglong Offset) {
    if (Offset > 0) {
        m_center.dispatch(RemoteCommand::skipForward);
    } else if (Offset < 0) {
        m_center.dispatch(RemoteCommand::skipBackward);
    }
}

// The call is accepted and ignored, so no command runs.
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& /*TrackId*/, qlonglong /*Position*/) {}

} // namespace platform::nowplaying
