#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QString>
#include <cmath>
#include <gtest/gtest.h>

namespace testsupport {

// Whether a picture of the window shows that focus frame (a FocusFrame) whole: its border colour in
// the middle of the line on each of its four sides, so that nothing covers or clips it there.
inline ::testing::AssertionResult showsFocusFrame(const QImage& picture, QQuickItem* frame) {
    if (!frame || !frame->isVisible()) {
        return ::testing::AssertionFailure() << "no frame shown";
    }
    const auto colour = frame->property("border").value<QObject*>()->property("color").value<QColor>();
    const double line = frame->property("border").value<QObject*>()->property("width").toReal();
    const QRectF area = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    const double inset = line / 2;
    const QPointF sides[] = {{area.center().x(), area.top() + inset},
                             {area.center().x(), area.bottom() - inset},
                             {area.left() + inset, area.center().y()},
                             {area.right() - inset, area.center().y()}};
    const double scale = picture.devicePixelRatio();
    for (const auto& side : sides) {
        const QPoint pixel(int(std::floor(side.x() * scale)), int(std::floor(side.y() * scale)));
        if (!picture.rect().contains(pixel)) {
            return ::testing::AssertionFailure()
                   << "the frame leaves the window at " << pixel.x() << ", " << pixel.y();
        }
        const QColor seen = picture.pixelColor(pixel);
        const int difference = std::abs(seen.red() - colour.red()) + std::abs(seen.green() - colour.green()) +
                               std::abs(seen.blue() - colour.blue());
        if (difference > 60) {
            return ::testing::AssertionFailure()
                   << "at " << pixel.x() << ", " << pixel.y() << " " << seen.name().toStdString()
                   << " instead of " << colour.name().toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
