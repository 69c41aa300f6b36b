import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// A round button of a detail screen's button row, showing one symbol: at the style's own icon size
// unless `symbolSize` asks for another height. Return and Enter press it like Space.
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

    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
}
