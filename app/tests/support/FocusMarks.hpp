#pragma once

#include "ItemTree.hpp"

#include <QQuickItem>
#include <QString>
#include <vector>

namespace testsupport {

// Whether the item is a focus mark: an instance of the QML type FocusFrame or of a shape made from it
// (ToolButtonFocusFrame …), whose classes are named after them.
inline bool isFocusFrame(const QQuickItem* item) {
    for (const auto* type = item->metaObject(); type; type = type->superClass()) {
        if (QString::fromLatin1(type->className()).startsWith(QLatin1String("FocusFrame_QMLTYPE"))) {
            return true;
        }
    }
    return false;
}

// Whether the focus mark shows: it is visible because it is `shown`. A row that a list makes ahead
// of the view, bit by bit while the window is idle, is in the list before its bindings have run; the
// list draws none of it, and its frame is visible by default while it is not yet shown.
inline bool isShownFrame(const QQuickItem* item) {
    return isFocusFrame(item) && item->isVisible() && item->property("shown").toBool();
}

// The focus mark that a control carries as its own child, when it shows; otherwise null.
inline QQuickItem* shownFrameOf(const QQuickItem* control) {
    for (auto* child : control->childItems()) {
        if (isShownFrame(child)) {
            return child;
        }
    }
    return nullptr;
}

// The focus marks that show inside the item, the item included, in the order they are drawn.
inline std::vector<QQuickItem*> shownFramesIn(QQuickItem* item) {
    return itemsIn(
        item, [](QQuickItem* i) { return i->isVisible(); }, [](QQuickItem* i) { return isShownFrame(i); });
}

} // namespace testsupport
