import QtQuick
import Taloven

// Gives a dialog's default button the keys as the dialog opens, so that Return presses it, with the
// keyboard's focus reason only while the keyboard is in use: the style's focus fill and the mark
// then show, as every other mark does, and a dialog opened with the mouse shows neither until a key
// is used.
QtObject {
    id: root

    property Item button

    function give() {
        if (root.button)
            root.button.forceActiveFocus(KeyboardNavigation.focusReason);
    }

    readonly property Connections follow: Connections {
        target: KeyboardNavigation

        function onInUseChanged() {
            if (root.button && root.button.activeFocus)
                root.button.focusReason = KeyboardNavigation.focusReason;
        }
    }
}
