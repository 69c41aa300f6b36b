#pragma once

#include "platform/media/RendererItem.hpp"

#include <QStringList>
#include <functional>

namespace platform::media {

// The discovery of network renderers: libVLC's (VlcRendererDiscovery) or the scripted one of tests
// (ScriptedRendererDiscovery). The announcements reach the callbacks on the main thread, in the
// order they were made; none arrives once the discovery is destroyed, which also stops it.
class RendererDiscovery {
public:
    struct Callbacks {
        std::function<void(const RendererItem&)> itemAdded;
        std::function<void(const RendererItem&)> itemDeleted;
    };

    virtual ~RendererDiscovery();
    RendererDiscovery(const RendererDiscovery&) = delete;
    RendererDiscovery& operator=(const RendererDiscovery&) = delete;

    // The names of the discoverers on offer; empty when none is (or the list cannot be read).
    virtual QStringList discovererNames() const = 0;
    // Makes the discoverer of that name; false when it cannot be made.
    virtual bool create(const QString& name) = 0;
    // Starts the discoverer made by create() and announces to the callbacks.
    virtual void start(Callbacks callbacks) = 0;

protected:
    RendererDiscovery() = default;
};

} // namespace platform::media
