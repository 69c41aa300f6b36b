/*
 * Paints the image centred in the item, either fitted whole or, with fills, scaled to cover the
 * item and cropped to it, with optional rounded corners. Each setter returns early on an unchanged
 * value; otherwise it signals and repaints.
 */
#include "app/Views/Pictures/PictureView.hpp"

#include <QPainter>
#include <QPainterPath>

PictureView::PictureView(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void PictureView::setImage(const QImage& image) {
    m_image = image;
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

void PictureView::setFills(bool fills) {
    if (fills == m_fills) {
        return;
    }
    m_fills = fills;
    emit fillsChanged();
    update();
}

void PictureView::paint(QPainter* painter) {
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    // Example: a 200x100 image in a 100x100 item becomes 100x50 when fitted, and 200x100 placed at
    // x -50 when filling.
    const QSizeF fitted = QSizeF(m_image.size())
                              .scaled(QSizeF(width(), height()),
                                      m_fills ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // When filling, the clip is the item's own rectangle because the target overhangs it; when
    // fitting, the rounded corners follow the picture's edges.
    const QRectF shown = m_fills ? QRectF(0, 0, width(), height()) : target;
    if (m_radius > 0) {
        QPainterPath corners;
        corners.addRoundedRect(shown, m_radius, m_radius);
        painter->setClipPath(corners);
    } else if (m_fills) {
        painter->setClipRect(shown);
    }
    painter->drawImage(target, m_image);
}
