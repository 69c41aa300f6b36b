#pragma once

#include <QString>
#include <memory>

struct libvlc_renderer_item_t;

namespace platform::media {

class VlcInstance;

// A network renderer announced by a discoverer: a shared handle that holds libVLC's item while any
// copy lives and releases it with the last. Copies are equal when they hold the same renderer
// object (libVLC's own identity), whatever their names. Copies may be dropped on any thread.
class RendererItem {
public:
    static constexpr int canRenderAudio = 0x1;
    static constexpr int canRenderVideo = 0x2;

    // Holds libVLC's item (and the instance it came from) and reads its name and flags.
    static RendererItem hold(libvlc_renderer_item_t* item, std::shared_ptr<VlcInstance> instance);
    // An item of the scripted discovery: a renderer of its own identity that no libVLC object stands
    // behind; only the scripted player may receive its handle, which it never reads.
    static RendererItem scripted(const QString& name, int flags);

    const QString& name() const noexcept;
    int flags() const noexcept;
    // What the media player is handed.
    libvlc_renderer_item_t* handle() const noexcept;

    friend bool operator==(const RendererItem& left, const RendererItem& right) noexcept {
        return left.handle() == right.handle();
    }

private:
    struct Holder;
    explicit RendererItem(std::shared_ptr<const Holder> holder)
        : m_holder(std::move(holder)) {}

    std::shared_ptr<const Holder> m_holder;
};

} // namespace platform::media
