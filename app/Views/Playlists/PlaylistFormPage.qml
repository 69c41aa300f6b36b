import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The frame of an add-playlist form inside its sheet: "Cancel", the title and a bold "Done" above
// the fields. Cancel asks the sheet to close; the form decides what Done does. Tab goes from the
// bar's buttons to the fields in the order shown. Only Done hands the data over: Return in the last
// field does nothing.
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
                id: cancelButton

                objectName: "formCancel"
                text: qsTr("Cancel")
                onClicked: page.dismissRequested()

                // Clear of the label, within the bar's height.
                FocusFrame {
                    anchors.topMargin: 6
                    anchors.bottomMargin: 6
                    radius: 4
                    shown: cancelButton.visualFocus
                }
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
                id: doneButton

                objectName: "formDone"
                text: qsTr("Done")
                font.bold: true
                onClicked: page.doneClicked()

                // Clear of the label, within the bar's height.
                FocusFrame {
                    anchors.topMargin: 6
                    anchors.bottomMargin: 6
                    radius: 4
                    shown: doneButton.visualFocus
                }
            }
        }
    }
}
