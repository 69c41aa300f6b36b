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

    // The keys' current row is the chosen playlist's when there is one, so that selection and focus
    // are the same row; otherwise it stays where it was, inside the list.
    function focusList() {
        list.forceActiveFocus(Qt.TabFocusReason);
    }

    // With no playlist to mark, the keys go to "+", where the first one is added; not while the
    // list still loads, which would take them from the rows about to come.
    function keysOffEmptyList() {
        if (list.activeFocus && list.count === 0 && !viewModel.isLoading)
            addButton.forceActiveFocus(KeyboardNavigation.focusReason);
    }
    Connections {
        target: viewModel

        function onIsLoadingChanged() {
            screen.keysOffEmptyList();
        }
    }

    function followSelection() {
        const chosen = viewModel.playlists.indexOf(viewModel.selectedPlaylistId);
        if (chosen >= 0) {
            list.currentIndex = chosen;
        } else {
            list.currentIndex = Math.min(Math.max(list.currentIndex, 0), list.count - 1);
        }
    }
    // A new choice only: the chosen playlist's value changes too while it is processed.
    property string followedPlaylistId
    Connections {
        target: viewModel

        function onSelectedPlaylistChanged() {
            if (viewModel.selectedPlaylistId !== screen.followedPlaylistId) {
                screen.followedPlaylistId = viewModel.selectedPlaylistId;
                screen.followSelection();
            }
        }
    }
    Connections {
        target: viewModel.playlists

        function onModelReset() {
            Qt.callLater(screen.followSelection);
        }
    }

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
        // A plain bar in the page's colours, in light and dark alike.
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

                ToolButtonFocusFrame {}

                AppMenu {
                    id: addMenu

                    objectName: "addPlaylistMenu"
                    x: addButton.width - width
                    y: addButton.height
                    // A flat card with a rim: the elevation effect draws nothing under the software
                    // renderer, which left the entries over the list without a card.
                    background: Rectangle {
                        implicitWidth: 200
                        implicitHeight: addMenu.Material.menuItemHeight
                        radius: 3
                        color: addMenu.Material.dialogColor
                        border.width: 1
                        border.color: addMenu.Material.dividerColor
                    }
                    // As wide as its widest entry: the style's fixed width cuts the longer labels.
                    contentWidth: Math.max(viaURL.implicitWidth, fromCode.implicitWidth,
                                           viaXtreamCodes.implicitWidth)

                    SymbolMenuItem {
                        id: viaURL

                        objectName: "addViaURL"
                        text: qsTr("Add via URL")
                        symbol: "network"
                        onTriggered: viewModel.showingAddPlaylistByURL = !viewModel.showingAddPlaylistByURL
                    }
                    SymbolMenuItem {
                        id: fromCode

                        objectName: "addFromCode"
                        text: qsTr("From Code and Password")
                        symbol: "key"
                        onTriggered: viewModel.showingAddPlaylistByCode = !viewModel.showingAddPlaylistByCode
                    }
                    SymbolMenuItem {
                        id: viaXtreamCodes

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

                ToolButtonFocusFrame {}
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

                    objectName: "dismissFailure"
                    Accessible.name: qsTr("Dismiss")
                    onClicked: viewModel.dismissFailure()
                    contentItem: SymbolIcon {
                        name: "xmark"
                        color: dismissButton.Material.foreground
                        implicitWidth: 18
                        implicitHeight: 18
                    }

                    ToolButtonFocusFrame {}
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
            focus: true
            keyNavigationEnabled: false
            // An empty list is no stop: the keys would rest on nothing to be seen.
            activeFocusOnTab: count > 0
            ScrollBar.vertical: ScrollBar {}

            onActiveFocusChanged: {
                if (activeFocus && currentIndex < 0)
                    screen.followSelection();
                screen.keysOffEmptyList();
            }
            onCountChanged: screen.keysOffEmptyList()
            Keys.onPressed: event => listKeys.pressed(event)

            ListKeys {
                id: listKeys

                view: list
            }

            delegate: ContextMenuArea {
                id: rowArea

                required property int index
                required property string playlistId
                required property string name
                required property string statusLine
                required property bool isLocked
                required property bool isProcessing
                required property bool isSelectable
                required property bool canEdit

                // What Return does on the row.
                function activate() {
                    viewModel.selectRow(rowArea.playlistId);
                }

                objectName: "playlistRow_" + name
                width: ListView.view.width
                height: rowItem.implicitHeight
                // The list is one Tab stop; its current row takes the keys.
                focus: ListView.isCurrentItem

                menu: AppMenu {
                    objectName: "playlistMenu"

                    SymbolMenuItem {
                        objectName: "menuEdit"
                        text: qsTr("Edit")
                        symbol: "pencil"
                        // Not offered: hidden, and disabled so that the keys pass it by too.
                        visible: rowArea.canEdit
                        enabled: rowArea.canEdit
                        height: visible ? implicitHeight : 0
                        onTriggered: viewModel.editRow(rowArea.playlistId)
                    }
                    SymbolMenuItem {
                        objectName: "menuReload"
                        text: qsTr("Reload")
                        symbol: "arrow.circlepath"
                        visible: rowArea.canEdit
                        enabled: rowArea.canEdit
                        height: visible ? implicitHeight : 0
                        onTriggered: viewModel.reloadRow(rowArea.playlistId)
                    }
                    SymbolMenuItem {
                        objectName: "menuShare"
                        text: qsTr("Share")
                        symbol: "square.and.arrow.up"
                        onTriggered: viewModel.shareRow(rowArea.playlistId)
                    }
                    SymbolMenuItem {
                        objectName: "menuLock"
                        text: rowArea.isLocked ? qsTr("Unlock") : qsTr("Lock")
                        symbol: rowArea.isLocked ? "lock.open" : "lock"
                        onTriggered: viewModel.lockUnlockRow(rowArea.playlistId)
                    }
                    SymbolMenuItem {
                        objectName: "menuDelete"
                        text: qsTr("Delete")
                        symbol: "trash.fill"
                        destructive: true
                        onTriggered: viewModel.deleteRow(rowArea.playlistId)
                    }
                }

                SwipeDelegate {
                    id: rowItem

                    width: rowArea.width
                    topPadding: 12
                    bottomPadding: 12
                    highlighted: rowArea.playlistId === viewModel.selectedPlaylistId
                    focusPolicy: Qt.NoFocus
                    // A click gives the list the keys, as a desktop list takes them, on this row.
                    onClicked: {
                        list.currentIndex = rowArea.index;
                        list.forceActiveFocus(Qt.MouseFocusReason);
                        rowArea.activate();
                    }
                    onPressAndHold: rowArea.openAt(pressX, pressY)

                    RowFocusFrame {
                        objectName: "playlistRowFocusFrame"
                        listRow: rowArea
                    }

                    contentItem: PlaylistListItemView {
                        name: rowArea.name
                        statusLine: rowArea.statusLine
                        isLocked: rowArea.isLocked
                        isProcessing: rowArea.isProcessing
                        // A row that cannot be chosen looks disabled; its actions still work.
                        opacity: rowArea.isSelectable ? 1.0 : 0.6
                    }

                    swipe.left: Row {
                        anchors.left: parent.left
                        height: parent.height

                        SwipeButton {
                            visible: rowArea.canEdit
                            text: qsTr("Edit")
                            symbol: "pencil"
                            tint: Material.color(Material.Orange)
                            onClicked: {
                                rowItem.swipe.close();
                                viewModel.editRow(rowArea.playlistId);
                            }
                        }
                        SwipeButton {
                            text: qsTr("Share")
                            symbol: "square.and.arrow.up"
                            tint: Material.color(Material.Blue)
                            onClicked: {
                                rowItem.swipe.close();
                                viewModel.shareRow(rowArea.playlistId);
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
                            viewModel.deleteRow(rowArea.playlistId);
                        }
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

    // The sheets: a new form for every presentation. Each shows while its flag (or the edited
    // playlist) is set, and clears it when it closes.
    function syncSheet(sheet, shown) {
        if (shown && !sheet.visible) {
            sheet.open();
        } else if (!shown && sheet.visible) {
            sheet.close();
        }
    }
    function syncPresentations() {
        syncSheet(addByURLSheet, viewModel.showingAddPlaylistByURL);
        syncSheet(addByCodeSheet, viewModel.showingAddPlaylistByCode);
        syncSheet(addByXtreamCodesSheet, viewModel.showingAddPlaylistByXtreamCodes);
        syncSheet(editSheet, viewModel.editingPlaylist !== undefined);
        syncSheet(settingsSheet, viewModel.showingSettingsView);
        syncSheet(shareSheet, viewModel.showingSharePlaylistPasswordDialog);
        syncSheet(deleteConfirmation, viewModel.isDeletingPlaylist);
    }
    Connections {
        target: viewModel
        function onPresentationsChanged() {
            screen.syncPresentations();
        }
    }

    Sheet {
        id: addByURLSheet

        objectName: "addByURLSheet"
        height: parent ? Math.min(parent.height - 48, 300) : 300
        onClosed: viewModel.showingAddPlaylistByURL = false
        sourceComponent: AddPlaylistByURLView {
            onCompletion: playlist => viewModel.addFromForm(playlist)
        }
    }
    Sheet {
        id: addByCodeSheet

        objectName: "addByCodeSheet"
        height: parent ? Math.min(parent.height - 48, 340) : 340
        onClosed: viewModel.showingAddPlaylistByCode = false
        sourceComponent: AddPlaylistByCodeView {
            onCompletion: playlist => viewModel.importFromForm(playlist)
        }
    }
    Sheet {
        id: addByXtreamCodesSheet

        objectName: "addByXtreamCodesSheet"
        height: parent ? Math.min(parent.height - 48, 420) : 420
        onClosed: viewModel.showingAddPlaylistByXtreamCodes = false
        sourceComponent: AddPlaylistByXtreamCodesView {
            onCompletion: playlist => viewModel.addFromForm(playlist)
        }
    }
    Sheet {
        id: editSheet

        objectName: "editSheet"
        height: parent ? Math.min(parent.height - 48, 300) : 300
        onClosed: viewModel.editingPlaylist = undefined
        sourceComponent: AddPlaylistByURLView {
            Component.onCompleted: playlist = viewModel.editingPlaylist
            onCompletion: playlist => viewModel.addFromForm(playlist)
        }
    }
    Sheet {
        id: settingsSheet

        objectName: "settingsSheet"
        onClosed: viewModel.showingSettingsView = false
        sourceComponent: SettingsView {}
    }
    AlertDialog {
        id: shareSheet

        objectName: "shareDialog"
        title: qsTr("Share via code and password")
        message: qsTr("Create a new password for this share")
        withTextField: true
        fieldPlaceholder: qsTr("Your Password")
        acceptText: qsTr("Ok")
        rejectText: qsTr("Cancel")
        background: Rectangle {
            color: shareSheet.Material.dialogColor
            radius: 4
        }
        // The password typed last comes back with the next share.
        onAboutToShow: fieldText = viewModel.sharingPassword
        onFieldTextChanged: if (visible) viewModel.sharingPassword = fieldText
        onAccepted: viewModel.confirmShare()
        onRejected: viewModel.cancelShare()
        onClosed: viewModel.showingSharePlaylistPasswordDialog = false
    }
    ShareResultDialog {
        id: shareResult

        objectName: "shareResult"
        message: viewModel.shareResultMessage
        onClosed: viewModel.closeShareResult()
    }
    Connections {
        target: viewModel
        function onSharingChanged() {
            if (viewModel.showingShareTicketIdDialog && !shareResult.visible)
                shareResult.open();
        }
    }

    ConfirmationDialog {
        id: deleteConfirmation

        objectName: "deleteConfirmation"
        title: qsTr("Are you sure?")
        message: qsTr("You cannot undo this action")
        onClosed: viewModel.isDeletingPlaylist = false
        // A flat card: the elevation effect draws nothing under the software renderer.
        background: Rectangle {
            color: deleteConfirmation.Material.dialogColor
            radius: 4
        }

        Action {
            property bool destructive: true

            text: qsTr("Delete playlist?")
            onTriggered: viewModel.confirmDeleteRow()
        }
    }
}
