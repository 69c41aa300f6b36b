import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The share result: the shared playlist's code, centred under the title "Share". Its one button
// only closes it, as Escape does.
AlertDialog {
    id: dialog

    title: qsTr("Share")
    background: Rectangle {
        color: dialog.Material.dialogColor
        radius: 4
    }

    contentItem: Label {
        objectName: "shareResultMessage"
        visible: text.length > 0
        text: dialog.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    footer: DialogButtonBox {
        Button {
            id: closeButton

            objectName: "shareResultClose"
            text: qsTr("Super Cool!!!")
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole

            FocusFrame {
                // Inside the button's insets, clear of the card's edge.
                anchors.margins: 4
                shown: closeButton.visualFocus
            }
        }
    }
    // Its one button has the keys, so that Return closes it as in the other alerts.
    defaultButton: closeButton
}
