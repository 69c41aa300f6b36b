#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Draws one of the screens' named symbols ("tv", "lock" …) from the icon font.
class SymbolIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The drawn figure, rather than the font's box around it (which keeps a margin of its own), fills
    // the item, its proportions kept, centred. Off by default: symbols beside text keep the font's
    // size and margins.
    Q_PROPERTY(bool fillsItem READ fillsItem WRITE setFillsItem NOTIFY fillsItemChanged)
    // What lies outside the circle inscribed in the item is cut away, as a round picture is.
    Q_PROPERTY(bool round READ round WRITE setRound NOTIFY roundChanged)
public:
    explicit SymbolIcon(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool fillsItem() const noexcept { return m_fillsItem; }
    void setFillsItem(bool fills);
    bool round() const noexcept { return m_round; }
    void setRound(bool round);

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void colorChanged();
    void fillsItemChanged();
    void roundChanged();

private:
    QString m_name;
    QColor m_color{Qt::black};
    bool m_fillsItem = false;
    bool m_round = false;
};
