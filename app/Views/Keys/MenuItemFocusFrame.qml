import QtQuick
import Taloven

// The focus mark of a menu's item that the keys reach: inside the item, as the menu clips what goes
// past its sides, while the item is highlighted. Put it inside the item: `MenuItemFocusFrame {}`.
FocusFrame {
    anchors.margins: 2
    radius: 4
    shown: parent?.highlighted ?? false
}
