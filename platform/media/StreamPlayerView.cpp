#include "platform/media/StreamPlayerView.hpp"

#include "platform/media/FrameSink.hpp"
#include "platform/media/VlcInstance.hpp"
#include "platform/media/VlcStreamPlayer.hpp"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <exception>

namespace platform::media {

namespace {

// The frame's size scaled to fit into the bounds, centred.
QRectF fitted(const QSize& frame, const QRectF& bounds) {
    if (frame.isEmpty() || bounds.isEmpty())
        return {};
    const QSizeF size = QSizeF(frame).scaled(bounds.size(), Qt::KeepAspectRatio);
    return QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

} // namespace

StreamPlayerView::StreamPlayerView(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

StreamPlayerView::~StreamPlayerView() {
    if (m_sink)
        m_sink->setFrameReady(nullptr);
    // Stops and releases the media player on the instance's thread.
    m_player.reset();
}

void StreamPlayerView::setProxy(StreamPlayerProxy* proxy) {
    if (proxy == m_proxy)
        return;
    m_proxy = proxy;
    if (m_player)
        m_player->attach(proxy);
    emit proxyChanged();
}

void StreamPlayerView::setSource(const QUrl& source) {
    // Only the first address counts: the view is never reconfigured.
    if (m_player || source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
}

void StreamPlayerView::componentComplete() {
    QQuickItem::componentComplete();
    start();
}

void StreamPlayerView::start() {
    try {
        m_instance = VlcInstance::shared();
    } catch (const std::exception& error) {
        qWarning("platform/media: %s", error.what());
        return;
    }
    m_player = std::make_unique<VlcStreamPlayer>(m_instance);
    m_player->setSinkChanged([this] { watchSink(); });
    m_player->attach(m_proxy);
    m_player->switchMedia(StreamPlayerConfiguration::fromAddress(m_source));
}

void StreamPlayerView::watchSink() {
    if (m_sink)
        m_sink->setFrameReady(nullptr);
    m_sink = m_player ? m_player->frameSink() : nullptr;
    m_sinkChanged = true;
    if (m_sink) {
        // libVLC's video thread: ask the main thread for a redraw; the item's death drops the call.
        m_sink->setFrameReady(
            [item = this] { QMetaObject::invokeMethod(item, &QQuickItem::update, Qt::QueuedConnection); });
    }
    update();
}

QSGNode* StreamPlayerView::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* background = static_cast<QSGRectangleNode*>(oldNode);
    if (!background) {
        background = window()->createRectangleNode();
        background->setColor(Qt::black);
    }
    background->setRect(boundingRect());
    auto* image = static_cast<QSGImageNode*>(background->firstChild());
    // The old media's last picture goes with it.
    const bool hidePicture = m_sinkChanged;
    m_sinkChanged = false;
    const QImage frame = m_sink ? m_sink->takeLatestFrame() : QImage();
    if (!frame.isNull()) {
        const bool added = image == nullptr;
        if (added) {
            image = window()->createImageNode();
            image->setOwnsTexture(true);
            image->setFiltering(QSGTexture::Linear);
        }
        // The upload into the texture is the frame's one copy. The whole buffer is drawn at the
        // video's own size: libVLC scales the picture into a buffer that can be taller.
        image->setTexture(window()->createTextureFromImage(frame));
        m_pictureSize = m_sink->pictureSize();
        image->setRect(fitted(m_pictureSize, boundingRect()));
        // Added only with a texture: the software renderer reads it at once.
        if (added)
            background->appendChildNode(image);
        ++m_presentedFrames;
    } else if (image) {
        image->setRect(hidePicture ? QRectF() : fitted(m_pictureSize, boundingRect()));
    }
    return background;
}

void StreamPlayerView::releaseResources() {
    m_sinkChanged = true;
}

} // namespace platform::media
