import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The page of a channel tab (favourites, recents, search), the root of its tab's stack: the title,
// the search field and the list's filter in the navigation bar, the channel list, and the
// placeholder over it. A refreshable page reloads when the list is pulled down, on its button or F5.
Page {
    id: root

    required property ChannelsTabViewModel viewModel
    required property string channelsViewType
    property bool refreshable: false
    readonly property alias channels: channels
    readonly property alias filter: filter
    property bool refreshing: false

    title: viewModel.title
    // The keys start in the list when the tab's stack gives its page the focus.
    focus: true

    function refresh() {
        if (root.refreshing)
            return;
        root.refreshing = true;
        root.viewModel.refresh();
    }

    // A load each time the page is shown.
    onVisibleChanged: {
        if (visible)
            viewModel.appear();
    }
    Component.onCompleted: {
        if (visible)
            viewModel.appear();
    }

    ChannelTypeFilter {
        id: filter
    }
    Binding {
        target: root.viewModel
        property: "channelType"
        value: filter
    }
    Connections {
        target: root.viewModel

        function onRefreshed() {
            root.refreshing = false;
        }
    }

    header: ToolBar {
        Material.foreground: root.Material.foreground
        background: Rectangle {
            color: root.Material.backgroundColor

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: root.Material.dividerColor
            }
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 4
            spacing: 8

            // The title stays whole; the search field gives way first on a narrow window.
            Label {
                objectName: "tabTitle"
                Layout.minimumWidth: Math.min(implicitWidth, 120)
                text: root.viewModel.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 18
                font.bold: true
            }
            Item {
                Layout.fillWidth: true
            }
            TextField {
                id: searchField

                objectName: "tabSearch"
                Layout.fillWidth: true
                Layout.maximumWidth: 260
                Layout.minimumWidth: 80
                placeholderText: qsTr("Search")
                selectByMouse: true
                inputMethodHints: Qt.ImhNoPredictiveText
                text: root.viewModel.searchText
                onTextEdited: root.viewModel.searchText = text
                Keys.onEscapePressed: {
                    text = "";
                    root.viewModel.searchText = "";
                }
                // Down goes on into the list.
                Keys.onDownPressed: channels.list.forceActiveFocus(Qt.TabFocusReason)
            }
            ToolButton {
                id: refreshButton

                objectName: "tabRefresh"
                visible: root.refreshable
                // Greyed, not disabled, while it refreshes: a disabled button would drop the keys, and
                // they would come back to it without their mark. refresh() ignores a second press.
                display: AbstractButton.IconOnly
                text: qsTr("Refresh")
                ToolTip.visible: hovered
                ToolTip.text: text
                contentItem: SymbolIcon {
                    name: "arrow.circlepath"
                    color: root.refreshing ? root.Material.hintTextColor : root.Material.foreground
                }
                onClicked: root.refresh()

                ToolButtonFocusFrame {}
            }
            ChannelsViewToolbar {
                viewModel: channels.viewModel
            }
        }
    }

    Shortcut {
        sequences: [StandardKey.Find]
        enabled: root.visible
        onActivated: searchField.forceActiveFocus()
    }
    Shortcut {
        sequence: "F5"
        enabled: root.refreshable && root.visible
        onActivated: root.refresh()
    }

    // A tab that shows its empty placeholder has no row to mark the keys on: they go to the search
    // field instead, where typing searches at once.
    function keysOffEmptyList() {
        const empty = root.viewModel.placeholder === "empty"
                      || root.viewModel.placeholder === "searchWithoutResults";
        if (empty && channels.list.activeFocus)
            searchField.forceActiveFocus(Qt.TabFocusReason);
    }
    Connections {
        target: channels.list

        function onActiveFocusChanged() {
            root.keysOffEmptyList();
        }
    }
    Connections {
        target: root.viewModel

        function onPlaceholderChanged() {
            root.keysOffEmptyList();
        }
    }

    ChannelsView {
        id: channels

        objectName: "tabChannelsList"
        anchors.fill: parent
        focus: true
        channelsViewType: root.channelsViewType
        groupedChannels: root.viewModel.groupedChannels
        channelType: filter
        navigationStack: root.StackView.view
    }

    // Pull to refresh: the list dragged down past its top and let go.
    Binding {
        target: channels.list
        property: "boundsBehavior"
        value: Flickable.DragOverBounds
        when: root.refreshable
    }
    Connections {
        target: channels.list
        enabled: root.refreshable

        function onDragEnded() {
            if (channels.list.verticalOvershoot < -64)
                root.refresh();
        }
    }
    BusyIndicator {
        objectName: "tabRefreshIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 8
        width: 36
        height: 36
        running: root.refreshing
        visible: running
    }

    ContentUnavailableView {
        objectName: "tabEmptyPlaceholder"
        anchors.fill: parent
        visible: root.viewModel.placeholder === "empty"
        symbol: root.viewModel.emptySymbol
        title: root.viewModel.emptyTitle
        description: root.viewModel.emptyDescription
    }
    SearchUnavailableView {
        objectName: "tabSearchPlaceholder"
        anchors.fill: parent
        visible: root.viewModel.placeholder === "searchWithoutResults"
        searchText: root.viewModel.searchText
    }
    BusyIndicator {
        objectName: "tabBusy"
        anchors.centerIn: parent
        running: root.viewModel.placeholder === "loading" && !root.refreshing
        visible: running
    }
}
