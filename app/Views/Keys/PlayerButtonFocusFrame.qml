import QtQuick
import Taloven

// The focus mark of the player's round buttons: a ring around the button. The keys may come back
// from a closed menu, not only by Tab: the ring follows the focus, whatever its reason. Put it inside
// the button: `PlayerButtonFocusFrame {}`.
FocusFrame {
    radius: Math.min(width, height) / 2
    shown: parent?.activeFocus ?? false
}
