import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The support-request form. Send hands the request to `completion`; the settings screen files it
// and goes back to its list once the tracker has it. A failed request stays here to be sent again.
// Tab follows the order shown; the return key follows the form's own chain of fields.
Page {
    id: form

    required property string appVersion
    // This form's request is on its way.
    property bool isSending: false
    // A request (this form's or an earlier one's) is on its way: Send waits for it.
    property bool isBusy: isSending
    // Why this form's last request failed; empty when it did not.
    property string failure
    readonly property alias viewModel: viewModel
    // The bar's trailing item, shown by the settings screen.
    property Component barItem: Button {
        id: sendButton

        objectName: "sendButton"
        text: qsTr("Send")
        font.bold: true
        flat: true
        enabled: viewModel.canSend && !form.isBusy
        onClicked: form.send()

        FocusFrame {
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            radius: 4
            shown: sendButton.visualFocus
        }
    }

    signal completion(var request)

    title: qsTr("Help")

    OpenIssueViewModel {
        id: viewModel

        appVersion: form.appVersion
    }

    function send() {
        if (viewModel.canSend && !form.isBusy)
            form.completion(viewModel.requestValue());
    }
    function focusField(field) {
        const fields = [emailField, typePicker, summaryField, descriptionEditor];
        if (field >= 0)
            fields[field].forceActiveFocus();
    }

    Component.onCompleted: emailField.forceActiveFocus()

    ScrollView {
        id: scroll

        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 12

            Item {
                Layout.preferredHeight: 4
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16

                Label {
                    text: qsTr("Version")
                    textFormat: Text.PlainText
                }
                Item {
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "versionValue"
                    text: form.appVersion
                    textFormat: Text.PlainText
                    opacity: 0.7
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 12

                Label {
                    text: qsTr("Request type")
                    textFormat: Text.PlainText
                }
                ComboBox {
                    id: typePicker

                    objectName: "requestTypePicker"
                    Layout.fillWidth: true
                    Accessible.name: qsTr("Request type")
                    model: viewModel.requestTypes
                    textRole: "title"
                    currentIndex: viewModel.requestType
                    onActivated: index => viewModel.requestType = index
                    // Return in the open list chooses its entry; on the closed picker it goes on to
                    // the next field.
                    Keys.onReturnPressed: event => {
                        if (typePicker.popup.visible)
                            event.accepted = false;
                        else
                            form.focusField(viewModel.nextFocus(1));
                    }
                    delegate: ItemDelegate {
                        id: typeRow

                        required property int index
                        required property var modelData

                        width: ListView.view ? ListView.view.width : implicitWidth
                        highlighted: typePicker.highlightedIndex === index
                        contentItem: RowLayout {
                            spacing: 12

                            SymbolIcon {
                                Layout.preferredWidth: 20
                                Layout.preferredHeight: 20
                                name: typeRow.modelData.symbol
                                color: typeRow.Material.foreground
                            }
                            Label {
                                Layout.fillWidth: true
                                text: typeRow.modelData.title
                                textFormat: Text.PlainText
                            }
                        }
                    }

                    FocusFrame {
                        anchors.margins: 4
                        radius: 4
                        shown: typePicker.visualFocus
                    }
                }
            }
            TextField {
                id: emailField

                objectName: "emailField"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                placeholderText: qsTr("Your Email")
                EnterKey.type: Qt.EnterKeyNext
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                onTextChanged: viewModel.email = text
                onAccepted: form.focusField(viewModel.nextFocus(0))
            }
            TextField {
                id: summaryField

                objectName: "summaryField"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                placeholderText: qsTr("Summary")
                EnterKey.type: Qt.EnterKeyNext
                inputMethodHints: Qt.ImhNoAutoUppercase
                onTextChanged: viewModel.summary = text
                onAccepted: form.focusField(viewModel.nextFocus(2))
            }
            TextArea {
                id: descriptionEditor

                objectName: "descriptionEditor"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.minimumHeight: 150
                EnterKey.type: Qt.EnterKeyDone
                text: viewModel.description
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                inputMethodHints: Qt.ImhNoAutoUppercase
                onTextChanged: viewModel.description = text
                // Tab leaves the description for the next control, as in every other field, instead
                // of typing a tab. Return types a new line.
                Keys.onPressed: event => event.accepted = KeyboardNavigation.handOnTab(descriptionEditor, event.key, event.modifiers)
            }
            Label {
                objectName: "sendFailure"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                visible: form.failure.length > 0
                text: form.failure
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Material.color(Material.Red)
            }
            BusyIndicator {
                objectName: "sendingIndicator"
                Layout.alignment: Qt.AlignHCenter
                running: form.isSending
                visible: running
            }
        }
    }
}
