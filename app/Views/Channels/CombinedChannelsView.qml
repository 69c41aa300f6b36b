import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The channels of one section, the root of the detail column's stack: the section's lock gate, the
// search field, the channel list with its filter and guide button in the navigation bar, and the
// placeholder over the list (locked, loading, search without results, no channels).
Page {
    id: root

    // A Section value; replacing it runs the gate for the new section.
    required property var section
    // The filter shared with the sections list.
    required property ChannelTypeFilter channelType
    readonly property alias viewModel: viewModel

    title: viewModel.title

    // The screen's task runs each time it is shown; hiding it drops a gate still asking.
    function appearanceChanged() {
        if (root.visible) {
            viewModel.appear();
        } else {
            viewModel.disappear();
        }
    }
    onVisibleChanged: appearanceChanged()

    function focusList() {
        channels.list.forceActiveFocus(Qt.TabFocusReason);
    }
    Component.onCompleted: {
        if (root.visible) {
            viewModel.appear();
        }
    }

    CombinedChannelsViewModel {
        id: viewModel

        store: AppEnvironment.channelsStore
        authStore: AppEnvironment.authStore
        section: root.section
        channelType: root.channelType
    }

    // A section chosen in place of another opens on its first row, at its top, once its channels
    // are in: the place in the section left is not a place in this one.
    property bool sectionReplaced: false
    Connections {
        target: viewModel

        function onSectionChanged() {
            root.sectionReplaced = true;
        }
        function onIsLoadingChanged() {
            if (!viewModel.isLoading && root.sectionReplaced) {
                root.sectionReplaced = false;
                channels.startAtTop();
            }
        }
    }

    header: ToolBar {
        // A navigation bar in the page's own colours, light and dark.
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

            Label {
                objectName: "combinedChannelsTitle"
                Layout.fillWidth: true
                Layout.minimumWidth: 60
                text: viewModel.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 18
                font.bold: true
            }
            TextField {
                id: searchField

                objectName: "combinedChannelsSearch"
                Layout.preferredWidth: Math.min(260, root.width * 0.4)
                placeholderText: qsTr("Search")
                selectByMouse: true
                inputMethodHints: Qt.ImhNoPredictiveText
                text: viewModel.searchText
                onTextEdited: viewModel.searchText = text
                Keys.onEscapePressed: {
                    text = "";
                    viewModel.searchText = "";
                }
                // Down goes on into the list.
                Keys.onDownPressed: channels.list.forceActiveFocus(Qt.TabFocusReason)
            }
            ChannelsViewToolbar {
                viewModel: channels.viewModel
            }
        }
    }

    // Ctrl+F (or the platform's find key) goes to the search field. Only while the list shows: the
    // other tabs' pages hold the same key, and two enabled holders fire neither.
    Shortcut {
        sequences: [StandardKey.Find]
        enabled: root.visible
        onActivated: searchField.forceActiveFocus()
    }

    ChannelsView {
        id: channels

        objectName: "combinedChannelsList"
        anchors.fill: parent
        focus: true
        // While the section is locked the list shows no rows.
        visible: !viewModel.isLocked
        channelsViewType: "combined"
        sectionName: viewModel.title
        groupedChannels: viewModel.groupedChannels
        channelType: root.channelType
        navigationStack: root.StackView.view
    }

    ContentUnavailableView {
        objectName: "combinedChannelsPlaceholder"
        anchors.fill: parent
        visible: viewModel.placeholder === "locked" || viewModel.placeholder === "noChannels"
        symbol: viewModel.placeholderSymbol
        title: viewModel.placeholderTitle
        description: viewModel.placeholderDescription
    }
    SearchUnavailableView {
        objectName: "combinedChannelsSearchPlaceholder"
        anchors.fill: parent
        visible: viewModel.placeholder === "searchWithoutResults"
        searchText: viewModel.searchText
    }
    BusyIndicator {
        objectName: "combinedChannelsBusy"
        anchors.centerIn: parent
        running: viewModel.placeholder === "loading"
        visible: running
    }
}
