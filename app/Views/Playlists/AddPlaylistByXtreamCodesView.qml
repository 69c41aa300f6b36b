import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The panel-login form: name, base address, user name and masked password. Done checks the base
// address, closes the sheet and hands over a playlist with the panel's address.
PlaylistFormPage {
    id: sheet

    signal completion(var playlist)

    title: qsTr("Add Xtreame playlist")
    onDoneClicked: {
        if (!form.validate()) {
            baseURLField.forceActiveFocus();
            return;
        }
        sheet.dismissRequested();
        form.done();
    }
    Component.onCompleted: nameField.forceActiveFocus()

    AddPlaylistByXtreamCodesViewModel {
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
            onAccepted: baseURLField.forceActiveFocus()
        }
        TextField {
            id: baseURLField

            objectName: "baseURLField"
            Layout.fillWidth: true
            placeholderText: qsTr("Base URL")
            EnterKey.type: Qt.EnterKeyNext
            inputMethodHints: Qt.ImhUrlCharactersOnly
            onTextChanged: form.baseURL = text
            onAccepted: usernameField.forceActiveFocus()
        }
        TextField {
            id: usernameField

            objectName: "usernameField"
            Layout.fillWidth: true
            placeholderText: qsTr("Username")
            EnterKey.type: Qt.EnterKeyNext
            onTextChanged: form.username = text
            onAccepted: passwordField.forceActiveFocus()
        }
        TextField {
            id: passwordField

            objectName: "passwordField"
            Layout.fillWidth: true
            placeholderText: qsTr("Password")
            EnterKey.type: Qt.EnterKeyDone
            echoMode: TextInput.Password
            onTextChanged: form.password = text
        }
        Label {
            objectName: "formMessage"
            Layout.fillWidth: true
            visible: text.length > 0
            text: form.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Material.color(Material.Red)
        }
    }
}
