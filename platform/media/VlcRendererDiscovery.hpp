#pragma once

#include "platform/media/RendererDiscovery.hpp"
#include "platform/media/VlcInstance.hpp"

#include <QObject>
#include <memory>

struct libvlc_event_t;
struct libvlc_renderer_discoverer_t;

namespace platform::media {

// Renderer discovery over libVLC's renderer discoverer. libVLC announces on its own threads: the
// callback holds the item and queues it to the main thread, where the callbacks run. The destructor
// stops the discoverer (which joins libVLC's threads), drops what is still queued and releases
// every libVLC object. Main thread only.
class VlcRendererDiscovery : public RendererDiscovery {
public:
    explicit VlcRendererDiscovery(std::shared_ptr<VlcInstance> instance);
    ~VlcRendererDiscovery() override;

    QStringList discovererNames() const override;
    bool create(const QString& name) override;
    void start(Callbacks callbacks) override;

    bool isStarted() const noexcept { return m_started; }

private:
    static void onEvent(const libvlc_event_t* event, void* data);
    void release() noexcept;

    std::shared_ptr<VlcInstance> m_instance;
    libvlc_renderer_discoverer_t* m_discoverer = nullptr;
    Callbacks m_callbacks;
    bool m_attached = false;
    bool m_started = false;
    // The context of queued announcements: they die with it.
    std::unique_ptr<QObject> m_receiver = std::make_unique<QObject>();
};

} // namespace platform::media
