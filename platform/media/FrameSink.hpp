#pragma once

#include <QImage>
#include <QSize>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::media {

// Where libVLC's video output writes decoded frames (RV32), and where the scene graph takes the
// latest one from. libVLC writes straight into these buffers; the scene graph's texture upload is
// the only copy. A buffer that a taken frame still refers to is never written. Thread-safe: libVLC
// calls the callbacks on its video thread, the scene graph takes frames on its render thread.
class FrameSink : public std::enable_shared_from_this<FrameSink> {
public:
    FrameSink() = default;
    FrameSink(const FrameSink&) = delete;
    FrameSink& operator=(const FrameSink&) = delete;

    // Installs the video callbacks on a media player (before it plays). The player must be stopped
    // and released before the sink goes: whoever releases it keeps a shared_ptr to the sink.
    void install(void* mediaPlayer);

    // Called (on libVLC's video thread) after each new frame; set to nothing to stop the calls.
    void setFrameReady(std::function<void()> callback);
    // Called (on libVLC's video thread) when libVLC sets up a new buffer format; the picture's size
    // is unknown again until setPictureSize().
    void setFormatChanged(std::function<void()> callback);

    // The latest frame when it is newer than the last one taken, else a null image. The image
    // refers to the sink's buffer (no copy) and keeps it from being written while it lives.
    QImage takeLatestFrame();
    // Frames libVLC has displayed so far.
    std::uint64_t displayedFrames() const;
    // The buffer libVLC writes: it can be taller than the video (decoders round rows up), with the
    // picture scaled into the whole of it.
    QSize frameSize() const;
    // The size the picture is shown at: the video's own (its aspect), once known for the current
    // format, else the buffer's.
    QSize pictureSize() const;
    // The video's size, as libVLC reports it for the media; an empty size leaves the buffer's.
    void setPictureSize(QSize size);

private:
    struct Buffer {
        std::vector<unsigned char> data;
        int readers = 0;
    };
    struct Release {
        std::weak_ptr<FrameSink> sink;
        std::shared_ptr<Buffer> buffer;
    };

    static unsigned format(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                           unsigned* lines);
    static void cleanup(void* opaque);
    static void* lock(void* opaque, void** planes);
    static void unlock(void* opaque, void* picture, void* const* planes);
    static void display(void* opaque, void* picture);
    static void releaseImage(void* info);

    mutable std::mutex m_mutex;
    std::function<void()> m_frameReady;
    std::function<void()> m_formatChanged;
    QSize m_size;
    QSize m_pictureSize;
    std::vector<std::shared_ptr<Buffer>> m_buffers;
    // Written while no pool buffer is free; never shown.
    std::shared_ptr<Buffer> m_scratch = std::make_shared<Buffer>();
    std::shared_ptr<Buffer> m_writing;
    std::shared_ptr<Buffer> m_latest;
    std::uint64_t m_displayed = 0;
    std::uint64_t m_taken = 0;
};

} // namespace platform::media
