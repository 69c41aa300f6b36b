import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taloven

// The add-by-share-code form: name, code and password, handed over as typed.
PlaylistFormPage {
    id: sheet

    signal completion(var playlist)

    title: qsTr("Add playlist")
    onDoneClicked: {
        sheet.dismissRequested();
        form.done();
    }
    Component.onCompleted: nameField.forceActiveFocus()

    AddPlaylistByCodeViewModel {
        id: form

        onCompleted: playlist => sheet.completion(playlist)
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8

        TextField {
            id: nameField

            objectName: "nameField"
            Layout.fillWidth: true
            placeholderText: qsTr("Name")
            EnterKey.type: Qt.EnterKeyNext
            onTextChanged: form.name = text
            onAccepted: codeField.forceActiveFocus()
        }
        TextField {
            id: codeField

            objectName: "codeField"
            Layout.fillWidth: true
            placeholderText: qsTr("Code")
            EnterKey.type: Qt.EnterKeyNext
            inputMethodHints: Qt.ImhNoAutoUppercase
            onTextChanged: form.code = text
            onAccepted: passwordField.forceActiveFocus()
        }
        TextField {
            id: passwordField

            objectName: "passwordField"
            Layout.fillWidth: true
            placeholderText: qsTr("Password")
            EnterKey.type: Qt.EnterKeyDone
            inputMethodHints: Qt.ImhNoAutoUppercase
            onTextChanged: form.password = text
        }
    }
}
