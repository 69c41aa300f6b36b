import QtQuick
import QtQuick.Layouts
import Taloven

// The button row of a detail screen: each shown button is a Tab stop, and the arrows move the
// keyboard focus along them (ListKeys).
RowLayout {
    id: root

    spacing: 12

    Keys.onPressed: event => buttonKeys.pressed(event)

    ListKeys {
        id: buttonKeys

        view: root
        horizontal: true
        cells: () => {
            const buttons = [];
            for (let i = 0; i < root.children.length; ++i) {
                if (root.children[i].activeFocusOnTab)
                    buttons.push(root.children[i]);
            }
            return buttons;
        }
    }
}
