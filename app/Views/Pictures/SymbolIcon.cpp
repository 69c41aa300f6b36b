/*
 * Paints a named symbol from the icon font in one colour. The name is looked up in the shared
 * symbol table, and an empty text or an empty item draws nothing. A plain symbol is drawn as
 * centred text. With fillsItem or round, the glyph is turned into a path, then scaled or centred,
 * clipped to the inscribed circle if round, and filled. Each setter repaints only on a real
 * change.
 */
#include "app/Views/Pictures/SymbolIcon.hpp"

#include "app/Utilities/SymbolTable.hpp"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>

SymbolIcon::SymbolIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    SymbolTable::ensureFontLoaded();
    setImplicitSize(24, 24);
    setAntialiasing(true);
}

void SymbolIcon::setName(const QString& name) {
    if (name == m_name) {
        return;
    }
    m_name = name;
    emit nameChanged();
    update();
}

void SymbolIcon::setColor(const QColor& color) {
    if (color == m_color) {
        return;
    }
    m_color = color;
    emit colorChanged();
    update();
}

void SymbolIcon::setFillsItem(bool fills) {
    if (fills == m_fillsItem) {
        return;
    }
    m_fillsItem = fills;
    emit fillsItemChanged();
    update();
}

void SymbolIcon::setRound(bool round) {
    if (round == m_round) {
        return;
    }
    m_round = round;
    emit roundChanged();
    update();
}

void SymbolIcon::paint(QPainter* painter) {
    const auto text = SymbolTable::shared().text(m_name);
    const auto area = boundingRect();
    if (text.isEmpty() || area.isEmpty()) {
        return;
    }
    QFont font(QString::fromLatin1(SymbolTable::fontFamily));
    // The font's pixel size follows the item's shorter side and is at least 1: a 24×40 item gets a
    // 24 px font.
    font.setPixelSize(std::max(1, int(std::min(width(), height()))));
    if (!m_fillsItem && !m_round) {
        painter->setFont(font);
        painter->setPen(m_color);
        painter->drawText(area, Qt::AlignCenter, text);
        return;
    }
    QPainterPath figure;
    // addText puts the baseline at the origin, so the path lies mostly above (0,0) and has to be
    // moved onto the item in either branch.
    figure.addText(0, 0, font, text);
    if (m_fillsItem) {
        // The glyph's own outline, scaled to the item: the font's box has margins around it.
        const auto ink = figure.boundingRect();
        if (ink.isEmpty()) {
            return;
        }
        // The smaller ratio keeps the proportions: ink 10×20 in a 40×40 item scales by 2, giving
        // 20×40.
        const auto scale = std::min(area.width() / ink.width(), area.height() / ink.height());
        QTransform fit;
        fit.translate(area.center().x(), area.center().y());
        fit.scale(scale, scale);
        // The steps apply to points last to first: the ink's centre goes to the origin, then it is
        // scaled, then it is moved to the item's centre.
        fit.translate(-ink.center().x(), -ink.center().y());
        figure = fit.map(figure);
    } else {
        const auto box = figure.boundingRect();
        figure.translate(area.center() - box.center());
    }
    if (m_round) {
        QPainterPath circle;
        circle.addEllipse(area);
        // Only the part of the glyph inside the ellipse of the bounding rect is kept.
        figure = figure.intersected(circle);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(figure, m_color);
}
