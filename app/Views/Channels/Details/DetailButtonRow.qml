import QtQuick
import QtQuick.Layouts

// The button row of a detail screen: Left and Right move the keyboard focus along its shown buttons.
RowLayout {
    id: root

    function moveFocus(step) {
        const buttons = [];
        let at = -1;
        for (let i = 0; i < root.children.length; ++i) {
            const child = root.children[i];
            if (child.visible && child.activeFocusOnTab) {
                if (child.activeFocus) {
                    at = buttons.length;
                }
                buttons.push(child);
            }
        }
        const next = at + step;
        if (at < 0 || next < 0 || next >= buttons.length) {
            return false;
        }
        buttons[next].forceActiveFocus(step > 0 ? Qt.TabFocusReason : Qt.BacktabFocusReason);
        return true;
    }

    spacing: 12

    Keys.onLeftPressed: event => event.accepted = root.moveFocus(-1)
    Keys.onRightPressed: event => event.accepted = root.moveFocus(1)
}
