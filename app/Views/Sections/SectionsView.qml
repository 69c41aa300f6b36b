import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The sections of the chosen playlist: the lock gate of a locked playlist, the search by name, the
// shared type filter and the lock of each section from its row's context menu. The chosen section
// and the filter belong to the split view: they come in as properties and go out as signals.
Page {
    id: screen

    // The chosen playlist (a Playlist value).
    required property var playlist
    // The split view's chosen section (a Section value), or undefined.
    property var selectedSection
    // The shared filter: -1 for all types, otherwise the type's raw value.
    property int channelType: -1

    readonly property alias viewModel: viewModel

    signal sectionPicked(var section)
    signal channelTypePicked(int channelType)
    // The gate's answer for the playlist of that id: locked when refused.
    signal gateAnswered(var playlistId, bool locked)

    SectionsViewModel {
        id: viewModel

        store: AppEnvironment.sectionStore
        authStore: AppEnvironment.authStore
        playlist: screen.playlist
        selectedSection: screen.selectedSection
        channelType: screen.channelType
        searchText: searchField.text
        onGateAnswered: (playlistId, locked) => screen.gateAnswered(playlistId, locked)
    }

    // Each appearance runs the gate and the load; hiding drops the appearance's run.
    onVisibleChanged: visible ? viewModel.appear() : viewModel.disappear()
    Component.onCompleted: if (visible) viewModel.appear()

    // The keys' current row is the chosen section's when the list has it, so that selection and
    // focus are the same row; otherwise it stays where it was, inside the list.
    function focusList() {
        list.forceActiveFocus(Qt.TabFocusReason);
    }

    function followSelection() {
        if (viewModel.selectedIndex >= 0 && viewModel.selectedIndex < list.count) {
            list.currentIndex = viewModel.selectedIndex;
        } else {
            list.currentIndex = Math.min(Math.max(list.currentIndex, 0), list.count - 1);
        }
    }
    Connections {
        target: viewModel

        function onSelectedIndexChanged() {
            screen.followSelection();
        }
    }
    Connections {
        target: viewModel.sections

        function onModelReset() {
            Qt.callLater(screen.followSelection);
        }
        function onRowsRemoved() {
            Qt.callLater(screen.followSelection);
        }
    }

    header: ToolBar {
        // A navigation bar in the page's own colours, light and dark, like the other columns'.
        Material.foreground: screen.Material.foreground
        background: Rectangle {
            color: screen.Material.backgroundColor

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: screen.Material.dividerColor
            }
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 4

            Label {
                objectName: "sectionsTitle"
                Layout.fillWidth: true
                text: viewModel.title
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideRight
            }
            ToolButton {
                id: filterButton

                objectName: "sectionsFilterButton"
                text: qsTr("Filter")
                Accessible.name: text
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: filterMenu.open()

                ToolButtonFocusFrame {}
                contentItem: SymbolIcon {
                    implicitWidth: 24
                    implicitHeight: 24
                    name: "line.3.horizontal.decrease.circle"
                    // Tinted while it narrows the list.
                    color: viewModel.channelType !== -1 ? filterButton.Material.accentColor
                                                        : filterButton.Material.foreground
                }

                AppMenu {
                    id: filterMenu

                    objectName: "sectionsFilterMenu"
                    y: filterButton.height

                    Instantiator {
                        model: viewModel.filterOptions
                        delegate: ChoiceMenuItem {
                            id: option

                            required property var modelData

                            objectName: "sectionsFilter_" + modelData.value
                            text: modelData.text
                            chosen: modelData.value === viewModel.channelType
                            onTriggered: screen.channelTypePicked(viewModel.pickFilter(modelData.value))
                            indicator: null
                            contentItem: RowLayout {
                                spacing: 12

                                SymbolIcon {
                                    Layout.preferredWidth: 20
                                    Layout.preferredHeight: 20
                                    name: option.modelData.symbol
                                    color: option.Material.foreground
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: option.text
                                    textFormat: Text.PlainText
                                }
                                SymbolIcon {
                                    Layout.preferredWidth: 18
                                    Layout.preferredHeight: 18
                                    visible: option.checked
                                    name: "checkmark"
                                    color: option.Material.accentColor
                                }
                            }
                        }
                        onObjectAdded: (index, object) => filterMenu.insertItem(index, object)
                        onObjectRemoved: (index, object) => filterMenu.removeItem(object)
                    }
                }
            }
        }
    }

    Pane {
        id: searchBar

        anchors.left: parent.left
        anchors.right: parent.right
        topPadding: 4
        bottomPadding: 4
        leftPadding: 16
        rightPadding: 16

        TextField {
            id: searchField

            objectName: "sectionsSearchField"
            width: parent.width
            placeholderText: qsTr("Search")
            selectByMouse: true
            Keys.onEscapePressed: event => {
                if (text.length > 0) {
                    clear();
                    event.accepted = true;
                } else {
                    event.accepted = false;
                }
            }
            // Down goes on into the list.
            Keys.onDownPressed: list.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    ListView {
        id: list

        objectName: "sectionsList"
        anchors.top: searchBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        // While the playlist stays locked no row shows, whatever the list holds.
        model: viewModel.isLocked ? null : viewModel.sections
        focus: true
        keyNavigationEnabled: false
        // An empty list is no stop: the keys would rest on nothing to be seen.
        activeFocusOnTab: count > 0
        currentIndex: -1
        ScrollBar.vertical: ScrollBar {}

        onActiveFocusChanged: if (activeFocus && currentIndex < 0) screen.followSelection()
        Keys.onPressed: event => listKeys.pressed(event)

        ListKeys {
            id: listKeys

            view: list
        }

        delegate: ContextMenuArea {
            id: rowArea

            required property int index
            required property string name
            required property string channelCountText
            required property bool isLocked
            required property string lockActionText
            required property string lockActionSymbol
            required property var section

            // What Return and a click do: the row is chosen.
            function activate() {
                list.currentIndex = index;
                screen.sectionPicked(section);
            }

            objectName: "sectionRow_" + index
            width: ListView.view.width
            height: delegate.implicitHeight
            focus: ListView.isCurrentItem

            menu: AppMenu {
                MenuItem {
                    objectName: "sectionLockAction"
                    text: rowArea.lockActionText
                    onTriggered: viewModel.lockUnlockRow(rowArea.index)
                    contentItem: RowLayout {
                        spacing: 12

                        SymbolIcon {
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                            name: rowArea.lockActionSymbol
                            color: rowArea.Material.foreground
                        }
                        Label {
                            Layout.fillWidth: true
                            text: rowArea.lockActionText
                            textFormat: Text.PlainText
                        }
                    }
                }
            }

            ItemDelegate {
                id: delegate

                width: rowArea.width
                highlighted: rowArea.index === viewModel.selectedIndex
                focusPolicy: Qt.NoFocus
                leftPadding: 16
                rightPadding: 16
                topPadding: 10
                bottomPadding: 10
                // A click gives the list the keys, as a desktop list takes them, and chooses the row.
                onClicked: {
                    list.forceActiveFocus(Qt.MouseFocusReason);
                    rowArea.activate();
                }
                onPressAndHold: rowArea.openAt(pressX, pressY)
                background: Rectangle {
                    color: delegate.highlighted ? delegate.Material.listHighlightColor
                         : delegate.down || delegate.hovered ? delegate.Material.rippleColor
                         : "transparent"
                }

                RowFocusFrame {
                    objectName: "sectionRowFocusFrame"
                    listRow: rowArea
                }
                contentItem: SectionListItemView {
                    name: rowArea.name
                    channelCountText: rowArea.channelCountText
                    isLocked: rowArea.isLocked
                }
            }
        }
    }

    // What stands over the list, the first that holds: the locked playlist, the busy indicator (over
    // the rows), nothing, the search without results, or the empty list.
    ContentUnavailableView {
        objectName: "sectionsLockedView"
        anchors.fill: list
        visible: viewModel.overlay === SectionsViewModel.Locked
        symbol: "lock"
        title: qsTr("Playlist locked")
        description: qsTr("You are not able to see this playlist, is locked.")
    }
    BusyIndicator {
        objectName: "sectionsBusyIndicator"
        anchors.centerIn: list
        visible: running
        running: viewModel.overlay === SectionsViewModel.Loading
    }
    SearchUnavailableView {
        objectName: "sectionsSearchUnavailableView"
        anchors.fill: list
        visible: viewModel.overlay === SectionsViewModel.SearchEmpty
        searchText: viewModel.searchText
    }
    ContentUnavailableView {
        objectName: "sectionsEmptyView"
        anchors.fill: list
        visible: viewModel.overlay === SectionsViewModel.NoSections
        symbol: viewModel.emptySymbol
        title: qsTr("No sections")
        description: qsTr("Add a playlist and lets start streaming!")
    }
}
