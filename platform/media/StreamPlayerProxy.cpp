/*
 * Forwards each call to the attached engine and drops it while none is attached. The engine sets
 * and clears this pointer through attach(), as the proxy's friend.
 */
#include "platform/media/StreamPlayerProxy.hpp"

#include "platform/media/StreamPlayerEngine.hpp"

namespace platform::media {

StreamPlayerProxy::StreamPlayerProxy(QObject* parent)
    : QObject(parent) {}

StreamPlayerProxy::~StreamPlayerProxy() {
    // Detaching makes the engine forget this proxy, so it stops emitting into a destroyed object.
    if (m_engine)
        m_engine->attach(nullptr);
}

void StreamPlayerProxy::play() {
    // Without an engine the call is dropped, not kept for a later attach.
    if (m_engine)
        m_engine->play();
}

void StreamPlayerProxy::pause() {
    if (m_engine)
        m_engine->pause();
}

void StreamPlayerProxy::stop() {
    if (m_engine)
        m_engine->stop();
}

void StreamPlayerProxy::jumpForward(int seconds) {
    if (m_engine)
        m_engine->jumpForward(seconds);
}

void StreamPlayerProxy::jumpBackward(int seconds) {
    if (m_engine)
        m_engine->jumpBackward(seconds);
}

void StreamPlayerProxy::selectSubtitleTrack(const TrackSelection& selection) {
    if (m_engine)
        m_engine->selectSubtitleTrack(selection);
}

void StreamPlayerProxy::selectAudioTrack(const TrackSelection& selection) {
    if (m_engine)
        m_engine->selectAudioTrack(selection);
}

void StreamPlayerProxy::setTime(const SeekTarget& target) {
    if (m_engine)
        m_engine->setTime(target);
}

void StreamPlayerProxy::switchMedia(const StreamPlayerConfiguration& configuration) {
    if (m_engine)
        m_engine->switchMedia(configuration);
}

bool StreamPlayerProxy::setRendererItem(libvlc_renderer_item_t* item) {
    // Unlike the other calls, this one answers false when no engine is attached.
    return m_engine ? m_engine->setRendererItem(item) : false;
}

} // namespace platform::media
