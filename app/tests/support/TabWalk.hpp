#pragma once

#include "ItemTree.hpp"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <vector>

namespace testsupport {

// The items of the window that Tab stops at, as the window's focus chain takes them: shown, enabled
// and taking the focus by Tab. Popups are left out: they lie outside the window's content item.
inline std::vector<QQuickItem*> tabStopsIn(QQuickItem* item) {
    return itemsIn(
        item, [](QQuickItem* i) { return i->isVisible() && i->isEnabled(); },
        [](QQuickItem* i) { return i->activeFocusOnTab(); });
}

// A walk with Tab (or Shift+Tab) from the item that has the keys: the items that had them after
// each press, until the keys came back to where they started, went to an item reached before (the
// keys are trapped), or went nowhere.
struct TabWalk {
    std::vector<QQuickItem*> stops;
    bool cameBack = false;

    // Walks at most `presses` steps; `visit` sees each item the keys reach, before the next press.
    template <typename Visit>
    static TabWalk of(QQuickWindow& window, bool backwards, int presses, Visit visit) {
        TabWalk walk;
        auto* start = window.activeFocusItem();
        for (int pressed = 0; start && pressed < presses; ++pressed) {
            if (backwards) {
                QTest::keyClick(&window, Qt::Key_Backtab, Qt::ShiftModifier);
            } else {
                QTest::keyClick(&window, Qt::Key_Tab);
            }
            auto* item = window.activeFocusItem();
            if (item == start) {
                walk.cameBack = true;
                break;
            }
            if (!item || std::find(walk.stops.begin(), walk.stops.end(), item) != walk.stops.end()) {
                break;
            }
            walk.stops.push_back(item);
            visit(item);
        }
        return walk;
    }
};

} // namespace testsupport
