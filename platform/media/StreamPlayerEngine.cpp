/*
 * Keeps engine and proxy pointing at each other, and turns the engine's reports into the proxy's
 * signals while PlaybackReporter decides which states are reported and when start values apply.
 */
#include "platform/media/StreamPlayerEngine.hpp"

#include "platform/media/StreamPlayerProxy.hpp"

namespace platform::media {

StreamPlayerEngine::~StreamPlayerEngine() {
    // Detaching here leaves no proxy pointing at a destroyed engine.
    attach(nullptr);
}

void StreamPlayerEngine::attach(StreamPlayerProxy* proxy) {
    if (m_proxy == proxy)
        return;
    // Clears the old proxy only if it still drives this engine.
    if (m_proxy && m_proxy->engine() == this)
        m_proxy->setEngine(nullptr);
    m_proxy = proxy;
    if (proxy)
        proxy->setEngine(this);
}

void StreamPlayerEngine::reportTimeChanged(std::int64_t timeMs) {
    // One snapshot serves both signals, so the tick and any playing report carry the same state.
    const auto current = snapshot();
    if (m_proxy)
        emit m_proxy->ticksReported(timeMs, current);
    const auto decision = m_reporter.timeChanged(timeMs);
    if (decision.reportPlaying && m_proxy)
        emit m_proxy->stateReported(StreamPlayerState::playing, current);
    // Start values are applied even with no proxy attached.
    if (decision.applyStartValues)
        applyStartValues();
}

void StreamPlayerEngine::reportStateChanged(StreamPlayerState state) {
    if (!m_reporter.stateChanged(state))
        return;
    if (m_proxy)
        emit m_proxy->stateReported(state, snapshot());
}

} // namespace platform::media
