import QtQuick
import QtQuick.Controls
import Taloven

// Opens `menu` as the context menu of its content: by right click, by press and hold, or by the Menu
// key (and Shift+F10) while it has the keys. A child that takes presses itself (a button, an
// ItemDelegate) forwards its press-and-hold: `onPressAndHold: area.openAt(pressX, pressY)`. As a row
// or a cell of a list that keeps the keys itself, ListKeys calls `openAt` on the current one.
Item {
    id: root

    property AppMenu menu

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height

    // At a point of this item; the menu stays inside the window.
    function openAt(x, y) {
        if (!root.menu) {
            return;
        }
        root.menu.parent = root;
        root.menu.popup(root, x, y);
    }

    Keys.onPressed: event => {
        if (KeyboardNavigation.listKey(event.key, event.modifiers) === ListKey.OpenMenu) {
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
