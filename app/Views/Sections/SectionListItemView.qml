import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// One section of the list: its name, the channel count line below it, and a lock when locked.
RowLayout {
    id: row

    required property string name
    required property string channelCountText
    required property bool isLocked

    spacing: 8

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        Label {
            Layout.fillWidth: true
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
        }
        Label {
            Layout.fillWidth: true
            text: row.channelCountText
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: row.Material.hintTextColor
            elide: Text.ElideRight
        }
    }
    SymbolIcon {
        objectName: "sectionLockSymbol"
        Layout.preferredWidth: 18
        Layout.preferredHeight: 18
        Layout.alignment: Qt.AlignVCenter
        visible: row.isLocked
        name: "lock"
        color: row.Material.foreground
    }
}
