import QtQuick
import Taloven

// Gives the keyboard focus back to the control that had it when a presentation opened, once the
// presentation has closed, so that the next key goes on from there rather than from the window's
// first control. A control that is gone or hidden by then gets nothing.
QtObject {
    property Item opener

    function remember(window) {
        const item = window ? window.activeFocusItem : null;
        // An item of an open menu (AppMenu) goes with its menu: what opened the menu takes the keys.
        const menu = item ? item.menu : null;
        opener = menu && menu.visible && menu.opener !== undefined ? menu.opener : item;
    }
    function restore() {
        const item = opener;
        opener = null;
        if (!item || !item.visible || !item.enabled)
            return;
        const reason = KeyboardNavigation.focusReason;
        item.forceActiveFocus(reason);
        // The closing popup may have handed the focus back already, with a reason of its own that
        // hides a control's keyboard mark; a control's reason can be set.
        if (item.focusReason !== undefined && item.focusReason !== reason)
            item.focusReason = reason;
    }
}
