/*
 * Draws the app's fixed pictures in code, at whatever size QML asks for. requestImage() splits the
 * id into a name and an optional colour and works out the target size from naturalSize(). draw()
 * then picks one of three painting routines. naturalSize() doubles as the list of known names: an
 * invalid size there means no picture.
 */
#include "app/Utilities/ResourceImageProvider.hpp"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QUrlQuery>

namespace {

// A screen outline open at its lower left corner, where three waves rise from the corner.
void drawCastSymbol(QPainter& painter, const QRectF& box, const QColor& color) {
    // The symbol is drawn on a 24 by 24 grid, scaled to fit the shorter side and centred. For
    // example, a 48 by 48 box gives unit 2, so the pen of width 2 draws 4 px lines.
    const qreal unit = std::min(box.width(), box.height()) / 24.0;
    painter.translate(box.center() - QPointF(12 * unit, 12 * unit));
    painter.scale(unit, unit);
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath screen;
    screen.moveTo(2, 8);
    screen.lineTo(2, 5);
    screen.quadTo(2, 3, 4, 3);
    screen.lineTo(20, 3);
    screen.quadTo(22, 3, 22, 5);
    screen.lineTo(22, 19);
    screen.quadTo(22, 21, 20, 21);
    // The outline starts at (2,8) and ends at (13,21), leaving the lower left corner open for the
    // waves.
    screen.lineTo(13, 21);
    painter.drawPath(screen);
    for (const qreal radius : {9.0, 5.0}) {
        QPainterPath wave;
        wave.moveTo(2, 21 - radius);
        // Each arc is centred on the corner (2,21). It runs from its top point (2, 21 - radius)
        // clockwise to its right point, so radii 9 and 5 give two nested quarter circles.
        wave.arcTo(QRectF(2 - radius, 21 - radius, 2 * radius, 2 * radius), 90, -90);
        painter.drawPath(wave);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(2.5, 20.5), 1.5, 1.5);
}

// A rounded amber badge carrying the letters of the film database's name.
void drawDatabaseBadge(QPainter& painter, const QRectF& box) {
    // At the natural 64 by 32 size this gives a corner radius of 5.76 px and, further down, a 17
    // px bold font.
    const qreal radius = box.height() * 0.18;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE8, 0xB7, 0x08));
    painter.drawRoundedRect(box, radius, radius);
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(1, int(box.height() * 0.55)));
    painter.setFont(font);
    painter.setPen(QColor(0x14, 0x14, 0x14));
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("IMDb"));
}

// A grey card with a strip of film in its middle.
void drawPosterPlaceholder(QPainter& painter, const QRectF& box) {
    QLinearGradient background(box.topLeft(), box.bottomLeft());
    background.setColorAt(0, QColor(0x9E, 0xA3, 0xAB));
    background.setColorAt(1, QColor(0x6B, 0x71, 0x7A));
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRect(box);

    const qreal width = box.width() * 0.5;
    // The strip is half the box width wide and 0.8 of that high, centred. At 300 by 450 it is 150
    // by 120 with its top left at (75,165).
    const QRectF strip(box.center().x() - width / 2, box.center().y() - width * 0.4, width, width * 0.8);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRoundedRect(strip, width * 0.06, width * 0.06);
    painter.setBrush(QColor(0x6B, 0x71, 0x7A));
    const qreal hole = width / 10;
    for (int i = 0; i < 4; ++i) {
        // With hole = 15 the four holes start 9, 43.5, 78 and 112.5 px into the strip, so the last
        // ends at 127.5, inside its 150 px width.
        const qreal x = strip.left() + hole * (0.6 + i * 2.3);
        painter.drawRect(QRectF(x, strip.top() + hole * 0.4, hole, hole * 0.8));
        painter.drawRect(QRectF(x, strip.bottom() - hole * 1.2, hole, hole * 0.8));
    }
    // The frame is inset 0.8 holes at the sides and 1.8 holes at top and bottom, which keeps it
    // clear of the hole rows.
    painter.drawRect(strip.adjusted(hole * 0.8, hole * 1.8, -hole * 0.8, -hole * 1.8));
}

} // namespace

ResourceImageProvider::ResourceImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image) {}

QSize ResourceImageProvider::naturalSize(const QString& name) {
    if (name == QLatin1String("Chromecast")) {
        return {48, 48};
    }
    if (name == QLatin1String("Imdb")) {
        return {64, 32};
    }
    if (name == QLatin1String("PosterPlaceholder")) {
        return {300, 450};
    }
    return {};
}

QImage ResourceImageProvider::draw(const QString& name, const QSize& size, const QColor& tint) {
    // An unknown name or an empty size gives a null image, so the last branch below can only be
    // the poster placeholder.
    if (!naturalSize(name).isValid() || size.isEmpty()) {
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill keeps the areas outside the rounded corners and line drawings
    // see-through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), QSizeF(size));
    if (name == QLatin1String("Chromecast")) {
        // The tint only affects this symbol; without a valid one it is drawn white.
        drawCastSymbol(painter, box, tint.isValid() ? tint : QColor(Qt::white));
    } else if (name == QLatin1String("Imdb")) {
        drawDatabaseBadge(painter, box);
    } else {
        drawPosterPlaceholder(painter, box);
    }
    return image;
}

QImage ResourceImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const auto question = id.indexOf(QLatin1Char('?'));
    // With no "?", indexOf gives -1 and left(-1) returns the whole id.
    const auto name = id.left(question);
    QColor tint;
    if (question >= 0) {
        const auto color =
            QUrlQuery(id.mid(question + 1)).queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded);
        tint = QColor::fromString(color);
        if (!tint.isValid()) {
            // If the value is not a colour as given, the same text is retried as a "#" hex colour,
            // so "color=ff0000" also works.
            tint = QColor::fromString(QLatin1Char('#') + color); // "#" cannot stand unencoded in a URL
        }
    }
    const auto natural = naturalSize(name);
    QSize target = natural;
    // Both dimensions given means that exact size, even if the proportions change. A single
    // dimension keeps the natural aspect ratio with integer division: Imdb at width 128 gets
    // height 128 * 32 / 64 = 64. Otherwise the natural size is used.
    if (requestedSize.width() > 0 && requestedSize.height() > 0) {
        target = requestedSize;
    } else if (requestedSize.width() > 0 && natural.isValid()) {
        target = QSize(requestedSize.width(), requestedSize.width() * natural.height() / natural.width());
    } else if (requestedSize.height() > 0 && natural.isValid()) {
        target = QSize(requestedSize.height() * natural.width() / natural.height(), requestedSize.height());
    }
    auto image = draw(name, target, tint);
    if (size) {
        *size = image.size();
    }
    return image;
}
