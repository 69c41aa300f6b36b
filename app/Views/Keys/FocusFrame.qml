import QtQuick
import QtQuick.Controls.Material
import Taloven

// The keyboard focus mark around a control or a list row: a frame in the accent colour, shown
// while `shown` holds and the keyboard is in use (never after a mouse click). Put it inside the
// item it marks, e.g. `FocusFrame { shown: button.visualFocus }`. The shapes that recur have a type
// each: RowFocusFrame (a list's current row or cell), ToolButtonFocusFrame (a tool bar's round
// button), DialogButtonFocusFrame (a dialog's text button), PlayerButtonFocusFrame (the player's)
// and MenuItemFocusFrame (a menu's item).
Rectangle {
    property bool shown: false

    anchors.fill: parent
    anchors.margins: -2
    z: 100
    radius: 8
    color: "transparent"
    border.width: 2
    border.color: Material.accentColor
    visible: shown && KeyboardNavigation.inUse
}
