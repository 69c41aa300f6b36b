import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The add-by-address form, for a new playlist or, given `playlist`, for editing one. Done checks
// the address, closes the sheet and hands the playlist to `completion`.
PlaylistFormPage {
    id: sheet

    // The playlist to edit (an opaque value from the playlists screen), or undefined.
    property var playlist
    signal completion(var playlist)

    title: qsTr("Add playlist")
    onDoneClicked: {
        if (!form.validate()) {
            urlField.forceActiveFocus();
            return;
        }
        sheet.dismissRequested();
        form.done();
    }
    Component.onCompleted: nameField.forceActiveFocus()

    AddPlaylistByURLViewModel {
        id: form

        playlist: sheet.playlist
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
            text: form.name
            onTextChanged: form.name = text
            onAccepted: urlField.forceActiveFocus()
        }
        TextField {
            id: urlField

            objectName: "urlField"
            Layout.fillWidth: true
            placeholderText: qsTr("URL")
            EnterKey.type: Qt.EnterKeyDone
            text: form.url
            onTextChanged: form.url = text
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
