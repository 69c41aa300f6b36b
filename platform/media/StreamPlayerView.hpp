#pragma once

#include "platform/media/StreamPlayerProxy.hpp"

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <atomic>
#include <memory>

namespace platform::media {

class FrameSink;
class VlcInstance;
class VlcStreamPlayer;

// The video: a Qt Quick item that plays its address through libVLC once it is complete, shows the
// decoded frames fitted into its bounds on black, and attaches its media player to its proxy. It is
// never reconfigured: a new media plays through the proxy's switchMedia. When it goes, its media
// player stops on another thread. Main thread only (frames are taken on the render thread).
class StreamPlayerView : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(platform::media::StreamPlayerProxy* proxy READ proxy WRITE setProxy NOTIFY proxyChanged)
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
public:
    explicit StreamPlayerView(QQuickItem* parent = nullptr);
    ~StreamPlayerView() override;

    StreamPlayerProxy* proxy() const { return m_proxy; }
    void setProxy(StreamPlayerProxy* proxy);
    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);

    // Frames put on the scene graph so far.
    std::uint64_t presentedFrames() const noexcept { return m_presentedFrames.load(); }
    // The media player, once the item is complete (tests).
    VlcStreamPlayer* player() const noexcept { return m_player.get(); }

signals:
    void proxyChanged();
    void sourceChanged();

protected:
    void componentComplete() override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void releaseResources() override;

private:
    void start();
    void watchSink();

    QPointer<StreamPlayerProxy> m_proxy;
    QUrl m_source;
    std::shared_ptr<VlcInstance> m_instance;
    std::unique_ptr<VlcStreamPlayer> m_player;
    // Read on the render thread while the main thread waits in the scene graph's sync.
    std::shared_ptr<FrameSink> m_sink;
    bool m_sinkChanged = false;
    // The size the shown frame is drawn at (render thread).
    QSize m_pictureSize;
    std::atomic<std::uint64_t> m_presentedFrames{0};
};

} // namespace platform::media
