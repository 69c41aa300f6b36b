import QtQuick
import QtQuick.Controls

// Opens `menu` as the context menu of its content: by right click, by press and hold, or by the
// Menu key (and Shift+F10) while it or a child has focus. A child that takes presses itself (a
// button, an ItemDelegate) forwards its press-and-hold: `onPressAndHold: area.openAt(pressX, pressY)`.
// The keys go back to where they were when the menu closes without handing them on.
Item {
    id: root

    property Menu menu
    property Item focusBeforeMenu: null

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
    activeFocusOnTab: true

    // At a point of this item; the menu stays inside the window.
    function openAt(x, y) {
        if (!root.menu) {
            return;
        }
        root.focusBeforeMenu = root.Window.activeFocusItem;
        root.menu.parent = root;
        root.menu.popup(root, x, y);
    }

    // A window that is no application window gives the keys to its content item when a popup closes.
    Connections {
        target: root.menu

        function onClosed() {
            const before = root.focusBeforeMenu;
            root.focusBeforeMenu = null;
            const now = root.Window.activeFocusItem;
            if (before && (!now || now === root.Window.contentItem)) {
                before.forceActiveFocus(Qt.PopupFocusReason);
            }
        }
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            root.openAt(root.width / 2, root.height / 2);
            event.accepted = true;
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => root.openAt(eventPoint.position.x, eventPoint.position.y)
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchScreen | PointerDevice.Stylus
        onLongPressed: root.openAt(point.position.x, point.position.y)
    }
}
