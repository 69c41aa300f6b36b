#pragma once

#include <QQuickItem>
#include <vector>

namespace testsupport {

// The items under `item`, the item included, in the order they are drawn, that `take` accepts;
// an item that `enter` refuses is passed over with all it holds.
template <class Enter, class Take>
std::vector<QQuickItem*> itemsIn(QQuickItem* item, const Enter& enter, const Take& take) {
    std::vector<QQuickItem*> found;
    const auto collect = [&](const auto& self, QQuickItem* current) -> void {
        if (!enter(current)) {
            return;
        }
        if (take(current)) {
            found.push_back(current);
        }
        for (auto* child : current->childItems()) {
            self(self, child);
        }
    };
    collect(collect, item);
    return found;
}

} // namespace testsupport
