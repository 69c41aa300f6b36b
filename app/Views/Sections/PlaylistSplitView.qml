import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The Playlists tab: the playlists, the chosen playlist's sections and the chosen section's channels
// side by side, one type filter shared by the two right-hand columns. Below `compactWidth` the same
// three columns become one drill-down stack. The columns are made once and move between the two
// arrangements, so that they keep their state when the window is resized.
FocusScope {
    id: root

    objectName: "playlistSplitView"
    // The tab's keys go into a column's list: the columns move between parents that are scopes of
    // their own, so the focus is handed on by hand.
    focus: true
    onActiveFocusChanged: {
        if (activeFocus && Window.activeFocusItem === root) {
            root.focusColumn(root.compact ? split.compactColumn : PlaylistSplitViewModel.PlaylistsColumn);
        }
    }

    readonly property alias viewModel: split
    // Narrower than this, one column at a time: the sidebar's 300 and the sections' 260 beside the
    // channels' narrowest width and the two handles.
    property real compactWidth: 900
    readonly property bool compact: width < compactWidth

    // One step back on a narrow window: a film or series screen over the channels first, then the
    // deepest choice.
    function goBack() {
        if (split.compactColumn === PlaylistSplitViewModel.ChannelsColumn && detailStack.depth > 1) {
            detailStack.pop();
        } else {
            split.back();
        }
    }

    PlaylistSplitViewModel {
        id: split

        sidebar: playlistsView.viewModel
    }

    // The keys go into the list of that column (0 playlists, 1 sections, 2 channels), not back into
    // the field or button of the column they last left; a film or series screen takes them itself.
    function focusColumn(column) {
        const screen = [playlistsView, sectionsLoader.item, detailStack.currentItem][column];
        if (screen && screen.focusList) {
            screen.focusList();
        } else if (screen) {
            screen.forceActiveFocus(Qt.TabFocusReason);
        }
    }

    // The column that last had the keys; a resize that moves the columns between the arrangements
    // drops the keys out of them, and they go back to it (on a narrow window, to the column shown).
    property int keysColumn: PlaylistSplitViewModel.PlaylistsColumn
    onCompactChanged: Qt.callLater(root.keepKeys)
    function keepKeys() {
        const holder = Window.activeFocusItem;
        let outside = !holder;
        for (let item = root; item && !outside; item = item.parent) {
            outside = item === holder;
        }
        for (let item = holder; item && !outside && item !== root; item = item.parent) {
            outside = item === compactStack || item === wide;
        }
        if (root.visible && outside) {
            root.focusColumn(root.compact ? split.compactColumn : root.keysColumn);
        }
    }

    // The three columns.
    PlaylistsView {
        id: playlistsView

        objectName: "playlistsView"
        parent: root.compact ? compactSidebarPage : wideSidebar
        anchors.fill: parent
        onActiveFocusChanged: if (activeFocus) root.keysColumn = PlaylistSplitViewModel.PlaylistsColumn
    }
    Item {
        id: contentColumn

        objectName: "splitContentColumn"
        parent: root.compact ? compactContentPage.body : wideContent
        anchors.fill: parent

        ContentUnavailableView {
            objectName: "splitContentPlaceholder"
            anchors.fill: parent
            visible: !split.hasSelectedPlaylist
            symbol: "list.bullet"
            title: qsTr("Select a playlist")
            description: qsTr("Select or add a playlist first.")
        }
        // Made when a playlist is first chosen; given each later choice.
        Loader {
            id: sectionsLoader

            anchors.fill: parent
            active: split.hasSelectedPlaylist
            sourceComponent: SectionsView {
                id: sections

                objectName: "splitSections"
                onActiveFocusChanged: if (activeFocus) root.keysColumn = PlaylistSplitViewModel.SectionsColumn
                playlist: split.selectedPlaylist
                selectedSection: split.selectedSection
                channelType: split.filterByChannelType
                // A section opened from the keyboard takes the keys on into its channels; one
                // clicked leaves them in the list clicked.
                onSectionPicked: section => {
                    const byKeys = sections.activeFocus && KeyboardNavigation.inUse;
                    split.selectedSection = section;
                    if (byKeys) {
                        root.focusColumn(PlaylistSplitViewModel.ChannelsColumn);
                    }
                }
                onChannelTypePicked: channelType => split.filterByChannelType = channelType
                onGateAnswered: (playlistId, locked) => split.notePlaylistGate(playlistId, locked)
            }
        }
    }
    Item {
        id: detailColumn

        objectName: "splitDetailColumn"
        parent: root.compact ? compactDetailPage.body : wideDetail
        anchors.fill: parent

        ContentUnavailableView {
            objectName: "splitDetailPlaceholder"
            anchors.fill: parent
            visible: !split.hasSelectedSection
            symbol: "list.bullet"
            title: qsTr("Pick a section")
            description: qsTr("Select a playlist section to browse your channels to start streaming.")
        }
        // A section of a playlist whose gate was refused since it was opened.
        ContentUnavailableView {
            objectName: "splitDetailLocked"
            anchors.fill: parent
            visible: split.hasSelectedSection && split.detailLocked
            symbol: "lock"
            title: qsTr("Playlist locked")
            description: qsTr("You are not able to see this playlist, is locked.")
        }
        // The channel column's own navigation stack: the section's channels at its root, film and
        // series details pushed over them.
        StackView {
            id: detailStack

            objectName: "splitDetailStack"
            anchors.fill: parent
            onActiveFocusChanged: if (activeFocus) root.keysColumn = PlaylistSplitViewModel.ChannelsColumn
            visible: split.hasSelectedSection && !split.detailLocked
        }
        Component {
            id: channelsComponent

            CombinedChannelsView {
                objectName: "splitChannels"
                section: split.selectedSection
                channelType: split.channelTypeFilter
            }
        }
        Connections {
            target: split

            function onSelectedSectionChanged() {
                detailColumn.showSection();
            }
        }
        function showSection() {
            if (!split.hasSelectedSection) {
                detailStack.clear();
            } else if (detailStack.depth === 0) {
                detailStack.push(channelsComponent, {}, StackView.Immediate);
            } else {
                // Details pushed over the channels belong to the section left.
                detailStack.pop(null, StackView.Immediate);
            }
        }
        Component.onCompleted: showSection()
    }

    // A wide window: the three columns side by side.
    SplitView {
        id: wide

        objectName: "splitWide"
        anchors.fill: parent
        visible: !root.compact
        orientation: Qt.Horizontal

        Item {
            id: wideSidebar

            SplitView.preferredWidth: Math.max(300, root.width * 0.27)
            SplitView.minimumWidth: 240
        }
        Item {
            id: wideContent

            SplitView.preferredWidth: Math.max(260, root.width * 0.28)
            SplitView.minimumWidth: 220
        }
        Item {
            id: wideDetail

            SplitView.fillWidth: true
            // The channels' bar: the title, the search field, the guide and filter buttons.
            SplitView.minimumWidth: 320
        }
    }

    // A narrow window: one column at a time, as deep as the selections reach.
    component CompactPage: Page {
        id: page

        property alias body: body
        property string backText

        header: ToolBar {
            height: 40
            Material.foreground: page.Material.foreground
            background: Rectangle {
                color: page.Material.backgroundColor

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: page.Material.dividerColor
                }
            }

            ToolButton {
                id: backButton

                objectName: "splitBackButton"
                // As high as the bar, not the style's taller touch target, which would stand above it.
                height: parent.height
                anchors.verticalCenter: parent.verticalCenter
                text: "‹ " + page.backText
                // The playlist's name as it stands.
                font.capitalization: Font.MixedCase
                Material.foreground: page.Material.accentColor
                onClicked: root.goBack()

                DialogButtonFocusFrame {}
            }
        }
        Item {
            id: body

            anchors.fill: parent
        }
    }
    StackView {
        id: compactStack

        objectName: "splitCompactStack"
        anchors.fill: parent
        visible: root.compact

        function sync() {
            const pages = [compactSidebarPage, compactContentPage, compactDetailPage];
            const wanted = split.compactColumn + 1;
            const operation = root.compact ? StackView.Transition : StackView.Immediate;
            if (depth > wanted) {
                pop(pages[wanted - 1], operation);
            }
            while (depth < wanted) {
                push(pages[depth], {}, operation);
            }
        }
        Component.onCompleted: sync()
    }
    Connections {
        target: split

        // The column that comes into view on a narrow window takes the keys: the one left is hidden.
        function onCompactColumnChanged() {
            compactStack.sync();
            if (root.compact && root.visible) {
                root.focusColumn(split.compactColumn);
            }
        }
    }
    // The pages of the narrow stack; the stack shows them, the columns move into them.
    Item {
        id: compactSidebarPage

        objectName: "splitCompactSidebar"
        visible: false
    }
    CompactPage {
        id: compactContentPage

        objectName: "splitCompactContent"
        visible: false
        backText: qsTr("Playlists")
    }
    CompactPage {
        id: compactDetailPage

        objectName: "splitCompactDetail"
        visible: false
        backText: split.hasSelectedPlaylist ? split.selectedPlaylistName : qsTr("Sections")
    }

    // Back on a narrow window, while the tab shows.
    Shortcut {
        sequences: [StandardKey.Back]
        enabled: root.visible && root.compact && split.compactColumn > 0
        onActivated: root.goBack()
    }
}
