import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// An alert: a title, a message and one or two buttons, optionally with a one-line text field.
// `accepted()` and `rejected()` tell which button closed it (Escape rejects). Texts are plain.
// It opens with the accept button focused, so Return accepts (or with the text field focused,
// where Return accepts too); the button shows its mark only while the keyboard is in use.
Dialog {
    id: root

    property string message
    property string acceptText: qsTr("OK")
    // Empty: no second button.
    property string rejectText
    // The accept button does something that cannot be undone.
    property bool destructive: false
    property bool withTextField: false
    property alias fieldText: field.text
    property alias fieldPlaceholder: field.placeholderText
    property bool fieldIsSecret: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 360) : 360
    modal: true
    Overlay.modal: ModalDim {
        theme: root.Material.theme
    }
    focus: true
    closePolicy: Popup.CloseOnEscape

    header: Label {
        visible: root.title.length > 0
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.bold: true
        font.pixelSize: 18
        padding: 24
        bottomPadding: 0
    }

    contentItem: ColumnLayout {
        spacing: 12

        Label {
            Layout.fillWidth: true
            visible: root.message.length > 0
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        TextField {
            id: field

            objectName: "alertField"
            Layout.fillWidth: true
            visible: root.withTextField
            focus: root.withTextField
            echoMode: root.fieldIsSecret ? TextInput.Password : TextInput.Normal
            onAccepted: root.accept()
        }
    }

    footer: DialogButtonBox {
        Button {
            id: rejectButton

            objectName: "alertReject"
            visible: root.rejectText.length > 0
            text: root.rejectText
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole

            DialogButtonFocusFrame {}
        }
        Button {
            id: acceptButton

            objectName: "alertAccept"
            text: root.acceptText
            flat: true
            Material.foreground: root.destructive ? Material.Red : undefined
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole

            DialogButtonFocusFrame {}
        }
    }

    // The button that has the keys as the alert opens; a dialog with a footer of its own names its
    // own.
    property Item defaultButton: acceptButton
    readonly property DefaultButtonFocus defaultFocus: DefaultButtonFocus {
        button: root.withTextField ? null : root.defaultButton
    }

    onOpened: defaultFocus.give()
}
