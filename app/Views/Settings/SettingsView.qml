import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The settings screen: the store's four rows in a navigation stack of its own. The policy rows
// open their pages in the browser; "What's new" pushes the news bulletin and "Help" the support
// request form. A filed request is confirmed with "Thank you!" and its id. The rows are one Tab
// stop (ListKeys): the arrows choose a row and Return opens it as a click does.
Page {
    id: screen

    signal dismissRequested

    readonly property alias viewModel: settingsModel
    readonly property alias stack: stack
    // The form whose request is on its way; null once it has gone back or been left.
    property Item sendingForm: null
    // The row opened last: the current row again when the list comes back.
    property int openedRow: 0

    focus: true

    SettingsViewModel {
        id: settingsModel

        store: AppEnvironment.settingsStore
        onReportSent: {
            // Only the form that sent goes back: one opened since keeps what the user typed.
            if (screen.sendingForm && stack.currentItem === screen.sendingForm)
                stack.pop();
            screen.sendingForm = null;
            reportAlert.open();
        }
        onReportFailed: failure => {
            if (screen.sendingForm)
                screen.sendingForm.failure = failure;
            screen.sendingForm = null;
        }
    }

    component BarButton: ToolButton {
        id: barButton

        property string symbol

        contentItem: SymbolIcon {
            name: barButton.symbol
            color: barButton.Material.foreground
            implicitWidth: 22
            implicitHeight: 22
        }
    }

    header: ToolBar {
        background: Rectangle {
            color: Material.backgroundColor

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Material.dividerColor
            }
        }
        Material.foreground: Material.primaryTextColor

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 8
            spacing: 4

            BarButton {
                id: leadingButton

                objectName: stack.depth > 1 ? "backButton" : "closeButton"
                symbol: stack.depth > 1 ? "chevron.left" : "xmark"
                Accessible.name: stack.depth > 1 ? qsTr("Back") : qsTr("Close")
                onClicked: stack.depth > 1 ? stack.pop() : screen.dismissRequested()

                ToolButtonFocusFrame {}
            }
            Label {
                objectName: "settingsTitle"
                Layout.fillWidth: true
                text: stack.currentItem ? stack.currentItem.title : ""
                textFormat: Text.PlainText
                // The root shows a large title, pushed screens the small inline one.
                font.pixelSize: stack.depth > 1 ? 17 : 20
                font.bold: true
                elide: Text.ElideRight
                horizontalAlignment: stack.depth > 1 ? Text.AlignHCenter : Text.AlignLeft
            }
            Loader {
                // The pushed screen's own bar item (the form's Send), else room for balance.
                Layout.preferredWidth: item ? item.implicitWidth : 40
                sourceComponent: stack.currentItem && stack.currentItem.barItem ? stack.currentItem.barItem : null
            }
        }
    }

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: menuPage
        focus: true
        // Each return to the list rebuilds its rows, and the keys go on from the row that was opened.
        onCurrentItemChanged: {
            if (currentItem !== menuPage)
                return;
            settingsModel.appear();
            menuList.currentIndex = Math.min(screen.openedRow, menuList.count - 1);
            menuList.forceActiveFocus();
        }

        Keys.onEscapePressed: event => {
            if (depth > 1) {
                pop();
                event.accepted = true;
            } else {
                event.accepted = false;
            }
        }
    }

    Page {
        id: menuPage

        property Component barItem: null

        title: qsTr("Settings")
        focus: true

        ListView {
            id: menuList

            objectName: "menuList"
            anchors.fill: parent
            clip: true
            model: settingsModel.menuItems
            keyNavigationEnabled: false
            activeFocusOnTab: true
            focus: true
            Keys.onPressed: event => listKeys.pressed(event)

            ListKeys {
                id: listKeys

                view: menuList
            }

            delegate: ItemDelegate {
                id: row

                required property int index
                required property var modelData

                // What Return and a click do: the row's page opens.
                function activate() {
                    menuList.currentIndex = row.index;
                    screen.activate(row.index);
                }

                objectName: "menuRow_" + modelData.type
                width: ListView.view.width
                topPadding: 12
                bottomPadding: 12
                leftPadding: 16
                rightPadding: 16
                // The list is the Tab stop and passes the focus to its current row, on which the
                // list's keys act; a click makes the row current as the arrows do.
                focusPolicy: Qt.NoFocus
                // A click gives the list the keys, as a desktop list takes them, on this row.
                onClicked: {
                    menuList.forceActiveFocus(Qt.MouseFocusReason);
                    row.activate();
                }

                contentItem: RowLayout {
                    spacing: 12

                    SymbolIcon {
                        Layout.preferredWidth: 30
                        Layout.preferredHeight: 30
                        Layout.alignment: Qt.AlignVCenter
                        name: row.modelData.icon
                        color: row.Material.foreground
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Label {
                            Layout.fillWidth: true
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.modelData.caption
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                            opacity: 0.7
                        }
                    }
                }

                RowFocusFrame {
                    listRow: row
                    anchors.margins: 2
                }
            }
        }
    }

    function activate(index) {
        screen.openedRow = index;
        const destination = settingsModel.activate(index);
        if (destination === "help")
            stack.push(openIssueComponent);
        else if (destination === "onboarding")
            stack.push(onBoardingComponent);
    }

    Component {
        id: openIssueComponent

        OpenIssueView {
            id: issueForm

            appVersion: settingsModel.appVersion
            isSending: screen.sendingForm === issueForm
            isBusy: settingsModel.isSending
            onCompletion: request => {
                issueForm.failure = "";
                screen.sendingForm = issueForm;
                if (!settingsModel.send(request))
                    screen.sendingForm = null;
            }
        }
    }
    Component {
        id: onBoardingComponent

        OnBoardingView {
            withDone: false
        }
    }

    AlertDialog {
        id: reportAlert

        objectName: "reportIdAlert"
        title: qsTr("Thank you!")
        message: settingsModel.reportIdMessage
        acceptText: qsTr("Ok")
        background: Rectangle {
            color: reportAlert.Material.dialogColor
            radius: 4
        }
        onClosed: settingsModel.closeReportIdAlert()
    }
}
