import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The frame of an add-playlist form inside its sheet: "Cancel", the title and a bold "Done" above
// the fields. Cancel asks the sheet to close; the form decides what Done does.
Page {
    id: page

    // Closes the sheet (Cancel, or Done once the form lets go).
    signal dismissRequested()
    // Done was pressed.
    signal doneClicked()

    padding: 20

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
            anchors.leftMargin: 4
            anchors.rightMargin: 4

            ToolButton {
                objectName: "formCancel"
                text: qsTr("Cancel")
                onClicked: page.dismissRequested()
            }
            Label {
                objectName: "formTitle"
                Layout.fillWidth: true
                text: page.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font.bold: true
            }
            ToolButton {
                objectName: "formDone"
                text: qsTr("Done")
                font.bold: true
                onClicked: page.doneClicked()
            }
        }
    }
}
