import QtQuick
import Taloven

// The focus mark of a tool bar's round button: a ring inside the button, clear of the bar's edge,
// while the button has the keyboard's focus. Put it inside the button: `ToolButtonFocusFrame {}`.
FocusFrame {
    anchors.margins: 4
    radius: Math.min(width, height) / 2
    shown: parent?.visualFocus ?? false
}
