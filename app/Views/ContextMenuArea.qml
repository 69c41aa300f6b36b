import QtQuick
import QtQuick.Controls

// Opens `menu` as the context menu of its content: by right click, by press and hold, or by the
// Menu key (and Shift+F10) while it or a child has focus. A child that takes presses itself (a
// button, an ItemDelegate) forwards its press-and-hold: `onPressAndHold: area.openAt(pressX, pressY)`.
Item {
    id: root

    property Menu menu

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
    activeFocusOnTab: true

    // At a point of this item; the menu stays inside the window.
    function openAt(x, y) {
        if (!root.menu) {
            return;
        }
        root.menu.parent = root;
        root.menu.popup(root, x, y);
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
