/*
 * Holds the libVLC video callbacks that decode into a pool of four RV32 buffers and hand the
 * newest to the scene graph without copying. format() sizes the pool, lock() picks a buffer that
 * is neither the latest nor held by an image, display() publishes it as latest, and
 * takeLatestFrame() wraps the latest in a QImage whose release callback lowers the buffer's reader
 * count. All state is shared under m_mutex between libVLC's video thread and the render thread.
 */
#include "platform/media/FrameSink.hpp"

#include <cstring>
#include <vlc/vlc.h>

namespace platform::media {

namespace {

// The latest frame, one being written and up to two held by the scene graph.
constexpr std::size_t poolSize = 4;

} // namespace

// this is passed as the opaque pointer for lock, unlock and display; format receives a pointer to
// that same pointer.
void FrameSink::install(void* mediaPlayer) {
    auto* player = static_cast<libvlc_media_player_t*>(mediaPlayer);
    libvlc_video_set_callbacks(player, &FrameSink::lock, &FrameSink::unlock, &FrameSink::display, this);
    libvlc_video_set_format_callbacks(player, &FrameSink::format, &FrameSink::cleanup);
}

void FrameSink::setFrameReady(std::function<void()> callback) {
    std::lock_guard lock(m_mutex);
    m_frameReady = std::move(callback);
}

void FrameSink::setFormatChanged(std::function<void()> callback) {
    std::lock_guard lock(m_mutex);
    m_formatChanged = std::move(callback);
}

// RV32 is four bytes per pixel, so a 1920 wide frame has a 7680 byte pitch and 7680 times height
// bytes per buffer; returning non-zero accepts the format.
unsigned FrameSink::format(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                           unsigned* lines) {
    auto* self = static_cast<FrameSink*>(*opaque);
    std::memcpy(chroma, "RV32", 4);
    *pitches = *width * 4;
    *lines = *height;
    const std::size_t bytes = std::size_t{*pitches} * *lines;
    std::lock_guard lock(self->m_mutex);
    self->m_size = QSize(static_cast<int>(*width), static_cast<int>(*height));
    // Buffers a taken frame still holds stay alive through its image; the pool starts afresh.
    self->m_buffers.clear();
    for (std::size_t i = 0; i < poolSize; ++i) {
        auto buffer = std::make_shared<Buffer>();
        buffer->data.resize(bytes);
        self->m_buffers.push_back(std::move(buffer));
    }
    self->m_scratch->data.resize(bytes);
    self->m_latest.reset();
    self->m_pictureSize = QSize();
    // Runs while m_mutex is held, so the callback must not call any of the sink's locking methods.
    if (self->m_formatChanged)
        self->m_formatChanged();
    return 1;
}

void FrameSink::cleanup(void* opaque) {
    auto* self = static_cast<FrameSink*>(opaque);
    std::lock_guard lock(self->m_mutex);
    self->m_buffers.clear();
    self->m_latest.reset();
    self->m_writing.reset();
}

// Takes the first pool buffer that is neither the latest frame nor read by an image; for example
// with buffer 0 latest and buffer 1 held, buffer 2 is used. If none is free the frame goes to
// scratch.
void* FrameSink::lock(void* opaque, void** planes) {
    auto* self = static_cast<FrameSink*>(opaque);
    std::lock_guard lock(self->m_mutex);
    self->m_writing = self->m_scratch;
    for (const auto& buffer : self->m_buffers) {
        if (buffer != self->m_latest && buffer->readers == 0) {
            self->m_writing = buffer;
            break;
        }
    }
    planes[0] = self->m_writing->data.data();
    return nullptr;
}

void FrameSink::unlock(void*, void*, void* const*) {}

// A frame written to scratch is never published; the frame-ready callback also runs under m_mutex.
void FrameSink::display(void* opaque, void*) {
    auto* self = static_cast<FrameSink*>(opaque);
    std::lock_guard lock(self->m_mutex);
    if (!self->m_writing || self->m_writing == self->m_scratch)
        return;
    self->m_latest = self->m_writing;
    ++self->m_displayed;
    if (self->m_frameReady)
        self->m_frameReady();
}

// m_taken equal to m_displayed means no frame arrived since the last take, so a null image is
// returned.
QImage FrameSink::takeLatestFrame() {
    std::lock_guard lock(m_mutex);
    if (!m_latest || m_taken == m_displayed)
        return {};
    m_taken = m_displayed;
    ++m_latest->readers;
    // The Release is freed by releaseImage when Qt drops the image's data, and it keeps the buffer
    // alive until then.
    auto* release = std::make_unique<Release>(Release{weak_from_this(), m_latest}).release();
    return QImage(m_latest->data.data(), m_size.width(), m_size.height(), m_size.width() * 4,
                  QImage::Format_RGB32, &FrameSink::releaseImage, release);
}

// When the sink is already gone, only the Release and its buffer reference are freed.
void FrameSink::releaseImage(void* info) {
    std::unique_ptr<Release> release(static_cast<Release*>(info));
    if (auto sink = release->sink.lock()) {
        std::lock_guard lock(sink->m_mutex);
        --release->buffer->readers;
    }
}

std::uint64_t FrameSink::displayedFrames() const {
    std::lock_guard lock(m_mutex);
    return m_displayed;
}

QSize FrameSink::frameSize() const {
    std::lock_guard lock(m_mutex);
    return m_size;
}

QSize FrameSink::pictureSize() const {
    std::lock_guard lock(m_mutex);
    return m_pictureSize.isEmpty() ? m_size : m_pictureSize;
}

void FrameSink::setPictureSize(QSize size) {
    std::lock_guard lock(m_mutex);
    m_pictureSize = size;
}

} // namespace platform::media
