import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// A round button of a detail screen's button row, showing one symbol: at the style's own icon size
// unless `symbolSize` asks for another height. Return and Enter press it like Space (as every button);
// the keyboard's focus is marked around its disc.
RoundButton {
    id: root

    property string symbol
    property real symbolSize: icon.height

    implicitWidth: 48
    implicitHeight: 48
    contentItem: Item {
        implicitWidth: root.symbolSize
        implicitHeight: root.symbolSize

        SymbolIcon {
            objectName: "detailButtonSymbol"
            anchors.centerIn: parent
            width: root.symbolSize
            height: root.symbolSize
            name: root.symbol
            color: root.Material.foreground
        }
    }

    // Around the disc that the style draws inside the insets (a flat button draws none).
    FocusFrame {
        objectName: "detailButtonFocusFrame"
        anchors.margins: Math.min(root.leftInset, root.topInset) - 2
        radius: width / 2
        shown: root.visualFocus
    }
}
