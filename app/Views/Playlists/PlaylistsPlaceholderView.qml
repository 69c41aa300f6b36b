import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Stands in for a sheet whose screen is not part of the app yet: its title and a way to close.
Page {
    id: page

    signal dismissRequested()

    header: ToolBar {
        // A plain bar in the page's colours, in light and dark alike.
        background: Rectangle {
            color: Material.backgroundColor

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Material.dividerColor
            }
        }
        Material.foreground: Material.primaryTextColor

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 4

            Label {
                Layout.fillWidth: true
                text: page.title
                textFormat: Text.PlainText
                font.bold: true
                elide: Text.ElideRight
            }
            ToolButton {
                objectName: "placeholderClose"
                text: qsTr("Close")
                onClicked: page.dismissRequested()
            }
        }
    }
}
