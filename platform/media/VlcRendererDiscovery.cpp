/*
 * Wraps a libVLC renderer discoverer. create() makes one by name, and start() attaches to its item
 * added and deleted events and starts it. release() undoes these steps in reverse, as far as
 * m_started and m_attached say they were done. Each event holds its item and queues a call to the
 * stored callbacks on the main thread through m_receiver; replacing or resetting m_receiver drops
 * announcements not yet delivered.
 */
#include "platform/media/VlcRendererDiscovery.hpp"

#include <QMetaObject>
#include <vlc/vlc.h>

namespace platform::media {

namespace {

constexpr libvlc_event_e announcedEvents[] = {libvlc_RendererDiscovererItemAdded,
                                              libvlc_RendererDiscovererItemDeleted};

} // namespace

VlcRendererDiscovery::VlcRendererDiscovery(std::shared_ptr<VlcInstance> instance)
    : m_instance(std::move(instance)) {}

VlcRendererDiscovery::~VlcRendererDiscovery() {
    release();
}

void VlcRendererDiscovery::release() noexcept {
    // Nothing was created, or it was already released: a second call does nothing.
    if (!m_discoverer)
        return;
    // Stopping before detaching ends libVLC's announcing threads, so no event arrives once the
    // handlers are gone.
    if (m_started)
        libvlc_renderer_discoverer_stop(m_discoverer);
    if (m_attached) {
        auto* events = libvlc_renderer_discoverer_event_manager(m_discoverer);
        for (const auto type : announcedEvents)
            libvlc_event_detach(events, type, &VlcRendererDiscovery::onEvent, this);
    }
    libvlc_renderer_discoverer_release(m_discoverer);
    m_discoverer = nullptr;
    m_started = false;
    m_attached = false;
    // Announcements still queued are dropped with their held items.
    m_receiver.reset();
}

QStringList VlcRendererDiscovery::discovererNames() const {
    libvlc_rd_description_t** descriptions = nullptr;
    // libVLC fills descriptions with an array of count entries; a missing name becomes an empty
    // string.
    const auto count = libvlc_renderer_discoverer_list_get(m_instance->get(), &descriptions);
    QStringList names;
    for (std::size_t index = 0; index < count; ++index)
        names.append(QString::fromUtf8(descriptions[index]->psz_name ? descriptions[index]->psz_name : ""));
    if (descriptions)
        libvlc_renderer_discoverer_list_release(descriptions, count);
    return names;
}

bool VlcRendererDiscovery::create(const QString& name) {
    // A second create first releases the previous discoverer and gets a fresh receiver, so
    // announcements queued for the old one never reach the callbacks.
    release();
    m_receiver = std::make_unique<QObject>();
    m_discoverer = libvlc_renderer_discoverer_new(m_instance->get(), name.toUtf8().constData());
    return m_discoverer != nullptr;
}

void VlcRendererDiscovery::start(Callbacks callbacks) {
    // Without a discoverer, or once started, the call does nothing and keeps the earlier
    // callbacks.
    if (!m_discoverer || m_started)
        return;
    m_callbacks = std::move(callbacks);
    auto* events = libvlc_renderer_discoverer_event_manager(m_discoverer);
    for (const auto type : announcedEvents)
        libvlc_event_attach(events, type, &VlcRendererDiscovery::onEvent, this);
    m_attached = true;
    // Its result tells nothing more than the announcements will.
    libvlc_renderer_discoverer_start(m_discoverer);
    m_started = true;
}

// On libVLC's thread: holding the item (a reference count) is what its event asks for; the rest
// happens on the main thread.
void VlcRendererDiscovery::onEvent(const libvlc_event_t* event, void* data) {
    auto* self = static_cast<VlcRendererDiscovery*>(data);
    const bool added = event->type == libvlc_RendererDiscovererItemAdded;
    auto* raw =
        added ? event->u.renderer_discoverer_item_added.item : event->u.renderer_discoverer_item_deleted.item;
    auto item = RendererItem::hold(raw, self->m_instance);
    QMetaObject::invokeMethod(
        self->m_receiver.get(),
        [self, added, item = std::move(item)] {
            // The callback is read when the queued call runs on the main thread, not when libVLC
            // announced the item.
            const auto& callback = added ? self->m_callbacks.itemAdded : self->m_callbacks.itemDeleted;
            if (callback)
                callback(item);
        },
        Qt::QueuedConnection);
}

} // namespace platform::media
