import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The standard view for missing content: a large symbol, a title and a description, centred.
Item {
    id: root

    property string symbol
    property string title
    property string description

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        spacing: 8

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            name: root.symbol
            color: root.Material.hintTextColor
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.bold: true
            wrapMode: Text.Wrap
        }
        Label {
            width: parent.width
            visible: text.length > 0
            horizontalAlignment: Text.AlignHCenter
            text: root.description
            textFormat: Text.PlainText
            color: root.Material.secondaryTextColor
            wrapMode: Text.Wrap
        }
    }
}
