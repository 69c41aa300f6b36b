import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The details of a programme picked in the guide: title, subtitle, time span, summary,
// and, while it has not started, "Add or edit reminder", which opens the event editor over the app's
// calendar. Saving confirms with "Reminder created"; a calendar that fails raises "Oops".
Pane {
    id: root

    property var decorator
    readonly property alias viewModel: viewModel

    signal dismissRequested

    objectName: "programmeDetailView"
    padding: 20

    ProgrammeDetailViewModel {
        id: viewModel

        decorator: root.decorator
        onEditorEventChanged: {
            if (viewModel.editorEvent !== undefined) {
                editor.open();
            }
        }
        onShowEventCreatedAlertChanged: {
            if (viewModel.showEventCreatedAlert) {
                createdAlert.open();
            }
        }
        onShowEventNotCreatedAlertChanged: {
            if (viewModel.showEventNotCreatedAlert) {
                failedAlert.open();
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Label {
            objectName: "programmeTitle"
            Layout.fillWidth: true
            text: viewModel.title
            textFormat: Text.PlainText
            font.pixelSize: 26
            font.bold: true
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "programmeSubtitle"
            Layout.fillWidth: true
            visible: viewModel.subtitle.length > 0
            text: viewModel.subtitle
            textFormat: Text.PlainText
            font.pixelSize: 15
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "programmeTimeSpan"
            text: viewModel.timeSpanText
            font.pixelSize: 12
            opacity: 0.7
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: root.Material.dividerColor
        }
        Label {
            objectName: "programmeSummary"
            Layout.fillWidth: true
            visible: viewModel.summary.length > 0
            text: viewModel.summary
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        Item {
            Layout.fillHeight: true
        }
        Button {
            id: reminderButton

            objectName: "addReminderButton"
            Layout.alignment: Qt.AlignHCenter
            visible: viewModel.showsReminderButton
            highlighted: true
            text: qsTr("Add or edit reminder")
            onClicked: viewModel.tryAddReminder()

            FocusFrame {
                shown: reminderButton.visualFocus
            }
        }
    }

    EventEditorDialog {
        id: editor

        event: viewModel.editorEvent
        onCompleted: action => viewModel.editorCompleted(action)
    }

    AlertDialog {
        id: createdAlert

        objectName: "reminderCreatedAlert"
        title: qsTr("Reminder created")
        message: viewModel.eventCreatedMessage
        acceptText: qsTr("Ok")
        onClosed: {
            viewModel.showEventCreatedAlert = false;
            root.dismissRequested();
        }
    }
    AlertDialog {
        id: failedAlert

        objectName: "reminderFailedAlert"
        title: qsTr("Oops")
        message: viewModel.eventNotCreatedMessage
        acceptText: qsTr("Ok")
        onClosed: {
            viewModel.showEventNotCreatedAlert = false;
            root.dismissRequested();
        }
    }
}
