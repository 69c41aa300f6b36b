/*
 * Records what the code under test asks of the discovery, and passes scripted announcements to the
 * stored callbacks only after start() has run.
 */
#include "platform/media/ScriptedRendererDiscovery.hpp"

namespace platform::media {

bool ScriptedRendererDiscovery::create(const QString& name) {
    // The name is recorded even when creation is refused.
    m_createdName = name;
    return m_canCreate;
}

void ScriptedRendererDiscovery::start(Callbacks callbacks) {
    m_callbacks = std::move(callbacks);
    m_started = true;
}

void ScriptedRendererDiscovery::announce(const RendererItem& item) const {
    if (m_started && m_callbacks.itemAdded)
        m_callbacks.itemAdded(item);
}

void ScriptedRendererDiscovery::withdraw(const RendererItem& item) const {
    if (m_started && m_callbacks.itemDeleted)
        m_callbacks.itemDeleted(item);
}

} // namespace platform::media
