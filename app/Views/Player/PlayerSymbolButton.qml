import QtQuick
import QtQuick.Controls
import Taloven

// A white symbol button of the overlay (34 × 34 points unless told otherwise); a pointer hovering
// over it scales the symbol to 1.5.
AbstractButton {
    id: button

    required property string symbol
    property int size: 34
    property bool hoverScales: true

    implicitWidth: size
    implicitHeight: size
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    contentItem: SymbolIcon {
        name: button.symbol
        color: "white"
        scale: button.hoverScales && button.hovered ? 1.5 : 1.0

        Behavior on scale {
            NumberAnimation { duration: 200 }
        }
    }
}
