import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The playlists screen: the stored playlists with their processing states, the add menu with its
// three forms, and per playlist Edit, Reload, Share, Lock or Unlock and Delete in the row's swipe
// actions and context menu. A row can be chosen only while its playlist is in state none.
Page {
    id: screen

    readonly property alias viewModel: viewModel
    // The chosen playlist's id; empty when none is chosen.
    readonly property string selectedPlaylistId: viewModel.selectedPlaylistId

    title: qsTr("Playlists")

    PlaylistsViewModel {
        id: viewModel

        playlistStore: AppEnvironment.playlistStore
        authStore: AppEnvironment.authStore
        programmeUpdater: AppEnvironment.programmeUpdater
    }

    // Each appearance runs the list load.
    onVisibleChanged: if (visible) viewModel.appear()
    Component.onCompleted: if (visible) viewModel.appear()

    component SymbolMenuItem: MenuItem {
        id: item

        property string symbol
        property bool destructive: false

        contentItem: RowLayout {
            spacing: 12

            SymbolIcon {
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                name: item.symbol
                color: item.destructive ? item.Material.color(Material.Red) : item.Material.foreground
            }
            Label {
                Layout.fillWidth: true
                text: item.text
                textFormat: Text.PlainText
                color: item.destructive ? item.Material.color(Material.Red) : item.Material.foreground
            }
        }
    }

    component SwipeButton: AbstractButton {
        id: button

        property string symbol
        property color tint

        width: 76
        height: parent ? parent.height : 56
        background: Rectangle {
            color: button.pressed ? Qt.darker(button.tint, 1.2) : button.tint
        }
        contentItem: Column {
            spacing: 2
            topPadding: (button.height - 40) / 2

            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 20
                height: 20
                name: button.symbol
                color: "white"
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: button.text
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 12
            }
        }
    }

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 4

            Label {
                Layout.fillWidth: true
                text: screen.title
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideRight
            }
            ToolButton {
                id: addButton

                objectName: "addPlaylistMenuButton"
                Accessible.name: qsTr("Add Playlist")
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Add Playlist")
                onClicked: addMenu.open()
                contentItem: SymbolIcon {
                    name: "plus"
                    color: addButton.Material.foreground
                    implicitWidth: 24
                    implicitHeight: 24
                }

                Menu {
                    id: addMenu

                    objectName: "addPlaylistMenu"
                    y: addButton.height

                    SymbolMenuItem {
                        objectName: "addViaURL"
                        text: qsTr("Add via URL")
                        symbol: "network"
                        onTriggered: viewModel.showingAddPlaylistByURL = !viewModel.showingAddPlaylistByURL
                    }
                    SymbolMenuItem {
                        objectName: "addFromCode"
                        text: qsTr("From Code and Password")
                        symbol: "key"
                        onTriggered: viewModel.showingAddPlaylistByCode = !viewModel.showingAddPlaylistByCode
                    }
                    SymbolMenuItem {
                        objectName: "addViaXtreamCodes"
                        text: qsTr("Add via XtreamCodes")
                        symbol: "note.text"
                        onTriggered: viewModel.showingAddPlaylistByXtreamCodes = !viewModel.showingAddPlaylistByXtreamCodes
                    }
                }
            }
            ToolButton {
                id: settingsButton

                objectName: "settingsButton"
                Accessible.name: qsTr("Settings")
                onClicked: viewModel.showingSettingsView = !viewModel.showingSettingsView
                contentItem: SymbolIcon {
                    name: "gear"
                    color: settingsButton.Material.foreground
                    implicitWidth: 24
                    implicitHeight: 24
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // A failed add, reload or import, besides the row's error state.
        Pane {
            objectName: "failureBanner"
            Layout.fillWidth: true
            visible: viewModel.failureMessage.length > 0
            padding: 8
            leftPadding: 16
            Material.background: Material.color(Material.Red, Material.Shade50)
            Material.foreground: Material.color(Material.Red, Material.Shade900)

            RowLayout {
                anchors.fill: parent
                spacing: 8

                Label {
                    objectName: "failureMessage"
                    Layout.fillWidth: true
                    text: viewModel.failureMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                ToolButton {
                    id: dismissButton

                    Accessible.name: qsTr("Dismiss")
                    onClicked: viewModel.dismissFailure()
                    contentItem: SymbolIcon {
                        name: "xmark"
                        color: dismissButton.Material.foreground
                        implicitWidth: 18
                        implicitHeight: 18
                    }
                }
            }
        }

        ListView {
            id: list

            objectName: "playlistList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: viewModel.playlists
            keyNavigationEnabled: true
            activeFocusOnTab: true
            ScrollBar.vertical: ScrollBar {}

            delegate: SwipeDelegate {
                id: rowItem

                required property int index
                required property string playlistId
                required property string name
                required property string statusLine
                required property bool isLocked
                required property bool isProcessing
                required property bool isSelectable
                required property bool canEdit

                objectName: "playlistRow_" + name
                width: ListView.view.width
                highlighted: playlistId === viewModel.selectedPlaylistId
                onClicked: {
                    list.currentIndex = index;
                    viewModel.selectRow(playlistId);
                }
                Keys.onReturnPressed: viewModel.selectRow(playlistId)
                Keys.onEnterPressed: viewModel.selectRow(playlistId)
                Keys.onMenuPressed: rowMenu.popup(rowItem, 16, rowItem.height / 2)
                onPressAndHold: rowMenu.popup()

                contentItem: PlaylistListItemView {
                    name: rowItem.name
                    statusLine: rowItem.statusLine
                    isLocked: rowItem.isLocked
                    isProcessing: rowItem.isProcessing
                    // A row that cannot be chosen looks disabled; its actions still work.
                    opacity: rowItem.isSelectable ? 1.0 : 0.6
                }

                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: eventPoint => rowMenu.popup(rowItem, eventPoint.position.x, eventPoint.position.y)
                }

                swipe.left: Row {
                    anchors.left: parent.left
                    height: parent.height

                    SwipeButton {
                        visible: rowItem.canEdit
                        text: qsTr("Edit")
                        symbol: "pencil"
                        tint: Material.color(Material.Orange)
                        onClicked: {
                            rowItem.swipe.close();
                            viewModel.editRow(rowItem.playlistId);
                        }
                    }
                    SwipeButton {
                        text: qsTr("Share")
                        symbol: "square.and.arrow.up"
                        tint: Material.color(Material.Blue)
                        onClicked: {
                            rowItem.swipe.close();
                            viewModel.shareRow(rowItem.playlistId);
                        }
                    }
                }
                swipe.right: SwipeButton {
                    anchors.right: parent.right
                    text: qsTr("Delete")
                    symbol: "trash.fill"
                    tint: Material.color(Material.Red)
                    onClicked: {
                        rowItem.swipe.close();
                        viewModel.deleteRow(rowItem.playlistId);
                    }
                }

                Menu {
                    id: rowMenu

                    objectName: "playlistMenu"

                    SymbolMenuItem {
                        objectName: "menuEdit"
                        text: qsTr("Edit")
                        symbol: "pencil"
                        visible: rowItem.canEdit
                        height: visible ? implicitHeight : 0
                        onTriggered: viewModel.editRow(rowItem.playlistId)
                    }
                    SymbolMenuItem {
                        objectName: "menuReload"
                        text: qsTr("Reload")
                        symbol: "arrow.circlepath"
                        visible: rowItem.canEdit
                        height: visible ? implicitHeight : 0
                        onTriggered: viewModel.reloadRow(rowItem.playlistId)
                    }
                    SymbolMenuItem {
                        objectName: "menuShare"
                        text: qsTr("Share")
                        symbol: "square.and.arrow.up"
                        onTriggered: viewModel.shareRow(rowItem.playlistId)
                    }
                    SymbolMenuItem {
                        objectName: "menuLock"
                        text: rowItem.isLocked ? qsTr("Unlock") : qsTr("Lock")
                        symbol: rowItem.isLocked ? "lock.open" : "lock"
                        onTriggered: viewModel.lockUnlockRow(rowItem.playlistId)
                    }
                    SymbolMenuItem {
                        objectName: "menuDelete"
                        text: qsTr("Delete")
                        symbol: "trash.fill"
                        destructive: true
                        onTriggered: viewModel.deleteRow(rowItem.playlistId)
                    }
                }
            }

            BusyIndicator {
                objectName: "loadingIndicator"
                anchors.centerIn: parent
                running: viewModel.isLoading
                visible: running
            }
            ContentUnavailableView {
                objectName: "noPlaylists"
                anchors.fill: parent
                visible: !viewModel.isLoading && list.count === 0
                title: qsTr("No playlists")
                symbol: "list.bullet"
                description: qsTr("Add a playlist and lets start streaming!")
            }
        }
    }

    // The sheets: a new form for every presentation, cleared when it closes.
    Loader {
        objectName: "addByURLSheet"
        active: viewModel.showingAddPlaylistByURL
        sourceComponent: AddPlaylistByURLView {
            Component.onCompleted: open()
            onClosed: Qt.callLater(() => viewModel.showingAddPlaylistByURL = false)
            onCompletion: playlist => viewModel.addFromForm(playlist)
        }
    }
    Loader {
        objectName: "addByCodeSheet"
        active: viewModel.showingAddPlaylistByCode
        sourceComponent: AddPlaylistByCodeView {
            Component.onCompleted: open()
            onClosed: Qt.callLater(() => viewModel.showingAddPlaylistByCode = false)
            onCompletion: playlist => viewModel.importFromForm(playlist)
        }
    }
    Loader {
        objectName: "addByXtreamCodesSheet"
        active: viewModel.showingAddPlaylistByXtreamCodes
        sourceComponent: AddPlaylistByXtreamCodesView {
            Component.onCompleted: open()
            onClosed: Qt.callLater(() => viewModel.showingAddPlaylistByXtreamCodes = false)
            onCompletion: playlist => viewModel.addFromForm(playlist)
        }
    }
    Loader {
        objectName: "editSheet"
        active: viewModel.editingPlaylist !== undefined
        sourceComponent: AddPlaylistByURLView {
            playlist: viewModel.editingPlaylist
            Component.onCompleted: open()
            onClosed: Qt.callLater(() => viewModel.editingPlaylist = undefined)
            onCompletion: playlist => viewModel.addFromForm(playlist)
        }
    }
    // Settings and sharing come with their own screens; until then an empty sheet.
    Loader {
        objectName: "settingsSheet"
        active: viewModel.showingSettingsView
        sourceComponent: PlaylistsPlaceholderSheet {
            title: qsTr("Settings")
            Component.onCompleted: open()
            onClosed: Qt.callLater(() => viewModel.showingSettingsView = false)
        }
    }
    Loader {
        objectName: "shareSheet"
        active: viewModel.showingSharePlaylistPasswordDialog
        sourceComponent: PlaylistsPlaceholderSheet {
            title: qsTr("Share via code and password")
            Component.onCompleted: open()
            onClosed: Qt.callLater(() => viewModel.showingSharePlaylistPasswordDialog = false)
        }
    }

    Dialog {
        id: deleteConfirmation

        objectName: "deleteConfirmation"
        title: qsTr("Are you sure?")
        modal: true
        anchors.centerIn: Overlay.overlay
        visible: viewModel.isDeletingPlaylist
        onClosed: viewModel.isDeletingPlaylist = false

        Label {
            text: qsTr("You cannot undo this action")
            textFormat: Text.PlainText
        }
        footer: DialogButtonBox {
            Button {
                objectName: "cancelDelete"
                text: qsTr("Cancel")
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                objectName: "confirmDelete"
                text: qsTr("Delete playlist?")
                flat: true
                Material.foreground: Material.color(Material.Red)
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: viewModel.confirmDeleteRow()
    }
}
