import QtQuick
import QtQuick.Controls
import Taloven

// A menu that, opened from the keyboard, starts on its chosen item (or else its first one that can
// be picked), so that Return picks it and the arrows move on from there, as a desktop menu does.
// Opened with the mouse it starts with nothing marked. Closed, it gives the keys back to what had them
// when it opened, unless what one of its items did has them now (a sheet, the player).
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
    // A window that is no application window hands the keys to its content item, or to the popup
    // below, when a popup closes: not to what had them.
    onClosed: {
        const item = menu.opener;
        if (!item || !item.visible || !item.enabled)
            return;
        const now = item.Window.activeFocusItem;
        let below = now === null || now === item.Window.contentItem;
        for (let at = item.parent; at && !below; at = at.parent)
            below = at === now;
        if (below)
            item.forceActiveFocus(KeyboardNavigation.focusReason);
    }
}
