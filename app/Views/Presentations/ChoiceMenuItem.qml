import QtQuick
import QtQuick.Controls

// A menu item for one option of a single choice, its mark on while it is the current choice. A click
// on a checkable item flips `checked` itself and drops its binding, which would leave the current
// option unmarked; the mark is bound to the choice again at once.
MenuItem {
    id: item

    // Whether this option is the current choice.
    property bool chosen

    checkable: true
    checked: chosen
    onToggled: checked = Qt.binding(() => item.chosen)
}
