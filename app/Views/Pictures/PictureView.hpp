#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Draws a downloaded picture scaled to fit (aspect ratio kept), centred, its corners rounded by
// `radius`. Its implicit size is the picture's.
class PictureView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // Fills the item, cropping what overflows, instead of fitting inside it.
    Q_PROPERTY(bool fills READ fills WRITE setFills NOTIFY fillsChanged)
public:
    explicit PictureView(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    bool fills() const { return m_fills; }
    void setFills(bool fills);

    void paint(QPainter* painter) override;

signals:
    void imageChanged();
    void radiusChanged();
    void fillsChanged();

private:
    QImage m_image;
    qreal m_radius = 0;
    bool m_fills = false;
};
