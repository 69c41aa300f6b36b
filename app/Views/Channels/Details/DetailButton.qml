import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// A round button of a detail screen's button row, showing one symbol.
RoundButton {
    id: root

    property string symbol
    property real symbolSize: 18

    implicitWidth: 48
    implicitHeight: 48
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            width: root.symbolSize
            height: root.symbolSize
            name: root.symbol
            color: root.Material.foreground
        }
    }
}
