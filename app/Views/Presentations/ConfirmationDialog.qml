import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// A confirmation dialog: an optional title and message over a column of actions and "Cancel".
// Give the actions as children: `Action { text: qsTr("Delete"); onTriggered: … }`; an action with
// `property bool destructive: true` is drawn in red. Triggering one closes the dialog first.
// It opens with "Cancel" focused: Return on it, like Escape, does nothing harmful.
Dialog {
    id: root

    property string message
    default property list<Action> actions

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 360) : 360
    modal: true
    Overlay.modal: ModalDim {
        theme: root.Material.theme
    }
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    header: Label {
        visible: root.title.length > 0
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.bold: true
        padding: 24
        bottomPadding: 0
    }

    contentItem: ColumnLayout {
        spacing: 4

        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            visible: root.message.length > 0
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: root.Material.secondaryTextColor
        }
        Repeater {
            model: root.actions

            Button {
                id: actionButton

                required property Action modelData

                objectName: "confirmationAction_" + modelData.text
                Layout.fillWidth: true
                flat: true
                text: modelData.text
                enabled: modelData.enabled
                Material.foreground: modelData.destructive === true ? Material.Red : undefined
                onClicked: {
                    root.close();
                    actionButton.modelData.trigger();
                }

                DialogButtonFocusFrame {}
            }
        }
        Button {
            id: cancelButton

            objectName: "confirmationCancel"
            Layout.fillWidth: true
            flat: true
            font.bold: true
            text: qsTr("Cancel")
            onClicked: root.reject()

            DialogButtonFocusFrame {}
        }
    }

    readonly property DefaultButtonFocus defaultFocus: DefaultButtonFocus {
        button: cancelButton
    }

    onOpened: defaultFocus.give()
}
