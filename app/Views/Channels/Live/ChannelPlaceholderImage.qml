import QtQuick
import QtQuick.Controls.Material
import Taloven

// A live channel's logo when none can be had: the "tv.inset.filled" symbol, 40 × 40 in a 50 × 50
// frame.
Item {
    implicitWidth: 50
    implicitHeight: 50

    SymbolIcon {
        anchors.centerIn: parent
        width: 40
        height: 40
        name: "tv.inset.filled"
        color: parent.Material.foreground
    }
}
