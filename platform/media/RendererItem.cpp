/*
 * Builds renderer items over a shared, read-only holder. hold() wraps a libVLC item with a
 * reference of its own and the instance it came from, while scripted() makes an item whose
 * identity is a private heap byte. The accessors only read the holder, so every copy sees the same
 * name, flags and handle.
 */
#include "platform/media/RendererItem.hpp"

#include "platform/media/VlcInstance.hpp"

#include <vlc/vlc.h>

namespace platform::media {

struct RendererItem::Holder {
    QString name;
    int flags = 0;
    libvlc_renderer_item_t* handle = nullptr;
    // Held for libVLC's items only.
    std::shared_ptr<VlcInstance> instance;
    // The identity of a scripted item.
    std::unique_ptr<char> token;

    Holder() = default;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    // Releases libVLC's item only for held items, which alone carry an instance; a scripted item's
    // handle points at its token and never goes back to libVLC.
    ~Holder() {
        if (instance)
            libvlc_renderer_item_release(handle);
    }
};

RendererItem RendererItem::hold(libvlc_renderer_item_t* item, std::shared_ptr<VlcInstance> instance) {
    auto holder = std::make_shared<Holder>();
    // Takes a reference of its own, so the item stays valid after the discoverer's announcement
    // ends; the destructor gives it back.
    holder->handle = libvlc_renderer_item_hold(item);
    holder->instance = std::move(instance);
    const char* name = libvlc_renderer_item_name(item);
    // A null name from libVLC becomes an empty string.
    holder->name = QString::fromUtf8(name ? name : "");
    holder->flags = libvlc_renderer_item_flags(item);
    return RendererItem(std::move(holder));
}

RendererItem RendererItem::scripted(const QString& name, int flags) {
    auto holder = std::make_shared<Holder>();
    holder->name = name;
    holder->flags = flags;
    holder->token = std::make_unique<char>();
    holder->handle = reinterpret_cast<libvlc_renderer_item_t*>(holder->token.get());
    return RendererItem(std::move(holder));
}

const QString& RendererItem::name() const noexcept {
    return m_holder->name;
}

int RendererItem::flags() const noexcept {
    return m_holder->flags;
}

libvlc_renderer_item_t* RendererItem::handle() const noexcept {
    return m_holder->handle;
}

} // namespace platform::media
