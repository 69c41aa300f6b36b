/*
 * Paints an image fitted inside the item with its aspect ratio kept, centred, and optionally
 * clipped to rounded corners. Each setter repaints through update().
 */
#include "app/Views/PictureView.hpp"

#include <QPainter>
#include <QPainterPath>

PictureView::PictureView(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void PictureView::setImage(const QImage& image) {
    m_image = image;
    // The implicit size follows the image, so a null image gives 0 by 0.
    setImplicitSize(image.width(), image.height());
    emit imageChanged();
    update();
}

void PictureView::setRadius(qreal radius) {
    if (qFuzzyCompare(radius, m_radius)) {
        return;
    }
    m_radius = radius;
    emit radiusChanged();
    update();
}

void PictureView::paint(QPainter* painter) {
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(width(), height()), Qt::KeepAspectRatio);
    // Example: a 200x100 image in a 100x100 item is fitted to 100x50 and placed at y 25.
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_radius > 0) {
        QPainterPath corners;
        corners.addRoundedRect(target, m_radius, m_radius);
        painter->setClipPath(corners);
    }
    painter->drawImage(target, m_image);
}
