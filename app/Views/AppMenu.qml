import QtQuick
import QtQuick.Controls
import Taloven

// A menu that, opened from the keyboard, starts on its chosen item (or else its first one that can
// be picked), so that Return picks it and the arrows move on from there, as a desktop menu does.
// Opened with the mouse it starts with nothing marked.
Menu {
    id: menu

    // What had the keys when the menu opened. A presentation opened from one of its items gives the
    // keys back there once it closes: the item has gone with its menu by then.
    property Item opener

    onAboutToShow: opener = parent ? parent.Window.activeFocusItem : null
    onOpened: {
        if (!KeyboardNavigation.inUse)
            return;
        let first = -1;
        for (let index = 0; index < count; ++index) {
            const item = itemAt(index);
            if (!item || !item.enabled || !item.visible)
                continue;
            if (item.checked) {
                first = index;
                break;
            }
            if (first < 0)
                first = index;
        }
        if (first < 0)
            return;
        // A list not laid out yet, on the first opening, makes its current item while the menu
        // follows it, which the menu's binding of the two takes for a loop.
        if (contentItem && contentItem.forceLayout)
            contentItem.forceLayout();
        currentIndex = first;
    }
}
