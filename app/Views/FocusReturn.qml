import QtQuick
import Taloven

// Gives the keyboard focus back to the control that had it when a presentation opened, once the
// presentation has closed, so that the next key goes on from there rather than from the window's
// first control. A control that is gone or hidden by then gets nothing.
QtObject {
    property Item opener

    function remember(window) {
        opener = window ? window.activeFocusItem : null;
    }
    function restore() {
        const item = opener;
        opener = null;
        if (item && item.visible && item.enabled)
            item.forceActiveFocus(KeyboardNavigation.inUse ? Qt.TabFocusReason : Qt.OtherFocusReason);
    }
}
