/*
 * Paints a named symbol as one glyph of the icon font, sized to the item and centred; setting a
 * new name or colour notifies and schedules a repaint.
 */
#include "app/Views/SymbolIcon.hpp"

#include "app/Utilities/SymbolTable.hpp"

#include <QFont>
#include <QPainter>

SymbolIcon::SymbolIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    // The symbol font is loaded before any paint asks for its family.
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

void SymbolIcon::paint(QPainter* painter) {
    // When the table gives no text for the name, nothing is drawn.
    const auto text = SymbolTable::shared().text(m_name);
    if (text.isEmpty()) {
        return;
    }
    QFont font(QString::fromLatin1(SymbolTable::fontFamily));
    // The glyph's pixel size is the item's smaller side, at least 1: a 24×40 item draws at 24 px,
    // a zero-width one at 1.
    font.setPixelSize(std::max(1, int(std::min(width(), height()))));
    painter->setFont(font);
    painter->setPen(m_color);
    painter->drawText(boundingRect(), Qt::AlignCenter, text);
}
