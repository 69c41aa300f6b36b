import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The app's event editor: the event's title, time span, alarm and notes; Save stores
// the event in the app's calendar, Delete (a stored event only) removes it, Cancel drops the changes.
// It closes first and then reports how it was left through `completed(action)`. It opens on the
// title; Return there saves, Escape cancels.
Dialog {
    id: root

    property var event

    signal completed(int action)

    objectName: "eventEditorDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 420) : 420
    modal: true
    Overlay.modal: ModalDim {
        theme: root.Material.theme
    }
    focus: true
    closePolicy: Popup.CloseOnEscape
    title: editor.isStored ? qsTr("Edit Event") : qsTr("New Event")

    function finish(action) {
        root.close();
        root.completed(action);
    }

    onRejected: editor.cancel()

    EventEditorModel {
        id: editor

        event: root.event
        onCompleted: action => root.finish(action)
    }

    contentItem: ColumnLayout {
        spacing: 12

        TextField {
            objectName: "eventTitleField"
            Layout.fillWidth: true
            // The form opens on its first field; Tab goes on from there.
            focus: true
            text: editor.title
            placeholderText: qsTr("Title")
            onTextEdited: editor.title = text
            onAccepted: editor.save()
            // A long title shows from its start, not from where a cursor at its end would put it.
            onTextChanged: if (!activeFocus) cursorPosition = 0
        }
        Label {
            objectName: "eventTimeSpan"
            text: editor.timeSpanText
            opacity: 0.7
        }
        RowLayout {
            Label { text: qsTr("Alert (minutes before)") }
            SpinBox {
                objectName: "eventAlarmField"
                from: -1
                to: 1440
                value: editor.alarmMinutes
                textFromValue: value => value < 0 ? qsTr("None") : String(value)
                onValueModified: editor.alarmMinutes = value
            }
        }
        TextArea {
            id: notesField

            objectName: "eventNotesField"
            Layout.fillWidth: true
            Layout.preferredHeight: 100
            text: editor.notes
            placeholderText: qsTr("Notes")
            wrapMode: TextEdit.Wrap
            onTextChanged: if (activeFocus) editor.notes = text
            // Tab leaves the notes for the next control, as in every other field, instead of typing
            // a tab.
            Keys.onPressed: event => event.accepted = KeyboardNavigation.handOnTab(notesField, event.key, event.modifiers)
        }
    }

    footer: DialogButtonBox {
        Button {
            id: deleteButton

            objectName: "eventDeleteButton"
            visible: editor.isStored
            text: qsTr("Delete Event")
            flat: true
            Material.foreground: Material.Red
            onClicked: editor.remove()

            DialogButtonFocusFrame {}
        }
        Button {
            id: cancelButton

            objectName: "eventCancelButton"
            text: qsTr("Cancel")
            flat: true
            onClicked: editor.cancel()

            DialogButtonFocusFrame {}
        }
        Button {
            id: saveButton

            objectName: "eventSaveButton"
            text: qsTr("Save")
            flat: true
            onClicked: editor.save()

            DialogButtonFocusFrame {}
        }
    }
}
