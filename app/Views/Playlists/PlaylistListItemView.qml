import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// One playlist: its name, the status line (channel count, state or error), a lock for a locked
// playlist and a progress indicator while it is processed. Shows only what it is given.
RowLayout {
    id: row

    required property string name
    required property string statusLine
    required property bool isLocked
    required property bool isProcessing

    spacing: 8

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        Label {
            objectName: "playlistName"
            Layout.fillWidth: true
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
        }
        Label {
            objectName: "playlistStatusLine"
            Layout.fillWidth: true
            text: row.statusLine
            textFormat: Text.PlainText
            font.pixelSize: 12
            opacity: 0.7
            elide: Text.ElideRight
        }
    }
    SymbolIcon {
        objectName: "playlistLock"
        visible: row.isLocked
        Layout.preferredWidth: 18
        Layout.preferredHeight: 18
        name: "lock"
        color: row.Material.foreground
    }
    BusyIndicator {
        objectName: "playlistProgress"
        visible: row.isProcessing
        running: row.isProcessing
        Layout.preferredWidth: 28
        Layout.preferredHeight: 28
    }
}
