import QtQuick
import Taloven

// The focus mark of a dialog's or a bar's text button: inside the button's insets, clear of the
// card's edge, while the button has the keyboard's focus. Put it inside the button:
// `DialogButtonFocusFrame {}`.
FocusFrame {
    anchors.margins: 4
    shown: parent?.visualFocus ?? false
}
