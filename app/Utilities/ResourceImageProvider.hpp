#pragma once

#include <QQuickImageProvider>

// Draws the app's own pictures ("Chromecast", "Imdb", "PosterPlaceholder") at any requested
// size, so that they stay sharp on every screen. Thread-safe: it keeps no state.
class ResourceImageProvider final : public QQuickImageProvider {
public:
    ResourceImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The drawing of a name at a size, null for an unknown name.
    static QImage draw(const QString& name, const QSize& size, const QColor& tint);
    static QSize naturalSize(const QString& name);
};
