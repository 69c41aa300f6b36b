import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taloven

// The sheet of an add-playlist form: "Cancel", the title and a bold "Done" above the fields.
// Cancel, Escape and every change of the modal closer close it without handing anything over.
Dialog {
    id: sheet

    // Done was pressed; the form decides whether it closes.
    signal doneClicked()

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(Overlay.overlay ? Overlay.overlay.width - 32 : 480, 480)
    padding: 20
    closePolicy: Popup.CloseOnEscape

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4

            ToolButton {
                objectName: "formCancel"
                text: qsTr("Cancel")
                onClicked: sheet.close()
            }
            Label {
                Layout.fillWidth: true
                text: sheet.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font.bold: true
            }
            ToolButton {
                objectName: "formDone"
                text: qsTr("Done")
                font.bold: true
                onClicked: sheet.doneClicked()
            }
        }
    }

    Connections {
        target: AppEnvironment
        function onModalCloserChanged() {
            sheet.close();
        }
    }
}
