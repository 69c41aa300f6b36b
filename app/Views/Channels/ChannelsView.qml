import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The channel list of every channel-listing screen: one list whose section headers stay pinned while
// their section scrolls under them; live channels as rows, films and series as rows of posters that
// fill the width. It loads nothing: the caller hands its map over through `groupedChannels` and its
// type filter through `channelType`. The caller puts `ChannelsViewToolbar { viewModel: … }` into its
// navigation bar and passes the stack the posters push onto.
// From the keyboard the list is one Tab stop with a current cell (a live row, or a poster of a row of
// posters): the arrows, Page Up and Down, Home and End move it, Return and Space do what a click
// does, and the Menu key (or Shift+F10) opens its context menu.
FocusScope {
    id: root

    required property string channelsViewType
    // The section's name; undefined for a list without a section.
    property var sectionName
    required property GroupedChannelsBinding groupedChannels
    required property ChannelTypeFilter channelType
    property StackView navigationStack
    readonly property alias viewModel: viewModel
    readonly property alias list: list
    // The current cell: the list's current row, and this poster of it (0 on a live row).
    property int currentColumn: 0

    readonly property real horizontalPadding: 16
    // The pinned section header, which covers the top of the list.
    property real sectionHeaderHeight: 0
    // A film or series screen was pushed from this list: its poster takes the focus back afterwards.
    property bool focusOnReturn: false

    // Pushes the screen of a film or series (also for a channel that a screen pushed from here
    // opens); a channel without one opens nothing. The pushed screen hands its play and favourite
    // actions back through `viewModel.detailAction(channel, action)`.
    function openDestination(channel) {
        const screen = viewModel.destination(channel);
        if (screen.length === 0 || !root.navigationStack) {
            return;
        }
        root.focusOnReturn = true;
        root.navigationStack.push(screen === "TvSerieDetailView" ? tvSerieDetail : vodChannelDetail, {
            "channel": channel
        });
    }

    // The cell clicked becomes the current one, and the keys go on from it.
    function takeCurrent(row, column) {
        list.currentIndex = row;
        root.currentColumn = column;
        list.forceActiveFocus(Qt.MouseFocusReason);
    }

    function currentCell() {
        return list.currentItem ? list.currentItem.cell(root.currentColumn) : null;
    }

    // `step`: a step of the rows' moveCell ("down", "pageUp", "stay" …).
    function moveCurrent(step) {
        const rowHeight = list.currentItem ? Math.max(1, list.currentItem.height) : list.height;
        const cell = viewModel.rows.moveCell(list.currentIndex, root.currentColumn, step,
                                             Math.floor(list.height / rowHeight));
        if (list.currentIndex !== cell.row) {
            list.currentIndex = cell.row;
        }
        root.currentColumn = cell.column;
    }

    // Scrolls the current row into view, clear of the pinned header, with room for its focus frame.
    function showCurrent() {
        if (list.currentIndex < 0) {
            return;
        }
        list.positionViewAtIndex(list.currentIndex, ListView.Contain);
        const item = list.currentItem;
        if (!item) {
            return;
        }
        const room = 4;
        const top = item.y - root.sectionHeaderHeight - room;
        const bottom = item.y + item.height + room;
        let y = list.contentY;
        if (bottom > y + list.height) {
            y = bottom - list.height;
        }
        if (top < y) {
            y = top;
        }
        const first = list.originY - list.topMargin;
        const last = Math.max(first, list.originY + list.contentHeight + list.bottomMargin - list.height);
        list.contentY = Math.min(Math.max(y, first), last);
    }

    // Another list in place of the one shown (another section): its first row is the current one,
    // at the top of the view, whatever the list before it was scrolled to.
    function startAtTop() {
        list.currentIndex = list.count > 0 ? 0 : -1;
        root.currentColumn = 0;
        list.positionViewAtBeginning();
    }

    // The rows changed: the current cell stays inside them.
    function keepCurrent() {
        root.moveCurrent("stay");
    }

    // The key's step, for keys without modifiers.
    readonly property var keySteps: ({
            [Qt.Key_Up]: "up",
            [Qt.Key_Down]: "down",
            [Qt.Key_Left]: "left",
            [Qt.Key_Right]: "right",
            [Qt.Key_PageUp]: "pageUp",
            [Qt.Key_PageDown]: "pageDown",
            [Qt.Key_Home]: "home",
            [Qt.Key_End]: "end"
        })

    function keyPressed(event) {
        const modifiers = event.modifiers & ~Qt.KeypadModifier;
        const step = modifiers === Qt.NoModifier ? root.keySteps[event.key] : undefined;
        const cell = root.currentCell();
        if (step !== undefined) {
            root.moveCurrent(step);
            root.showCurrent();
        } else if (modifiers === Qt.NoModifier
                   && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
            if (cell && !event.isAutoRepeat) {
                cell.activate();
            }
        } else if ((event.key === Qt.Key_Menu && modifiers === Qt.NoModifier)
                   || (event.key === Qt.Key_F10 && modifiers === Qt.ShiftModifier)) {
            if (cell) {
                cell.openAt(cell.width / 2, cell.height / 2);
            }
        } else {
            return;
        }
        event.accepted = true;
    }

    // Back from a film or series screen pushed from here: the focus goes back to its poster, if the
    // focus was on that screen.
    Connections {
        target: root.navigationStack
        enabled: root.focusOnReturn

        function onCurrentItemChanged() {
            let page = root;
            while (page && page !== root.navigationStack.currentItem) {
                page = page.parent;
            }
            if (!page) {
                return;
            }
            root.focusOnReturn = false;
            if (root.navigationStack.activeFocus) {
                list.forceActiveFocus(Qt.OtherFocusReason);
            }
        }
    }

    ChannelsViewModel {
        id: viewModel

        store: AppEnvironment.channelsStore
        authStore: AppEnvironment.authStore
        presenter: PlayerPresenter
        channelsViewType: root.channelsViewType
        sectionName: root.sectionName
        groupedChannels: root.groupedChannels
        channelType: root.channelType
        availableWidth: Math.max(0, list.width - 2 * root.horizontalPadding)
    }

    ListView {
        id: list

        objectName: "channelsList"
        anchors.fill: parent
        clip: true
        focus: true
        // An empty list is no stop: the keys would rest on nothing to be seen.
        activeFocusOnTab: count > 0
        keyNavigationEnabled: false
        model: viewModel.rows
        spacing: 8
        bottomMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        section.property: "sectionTitle"
        section.criteria: ViewSection.FullString
        section.labelPositioning: ViewSection.InlineLabels | ViewSection.CurrentLabelAtStart
        section.delegate: sectionHeader

        // The scroll indicator stays shown while there is anything to scroll, not only while
        // scrolling; a list that fits shows none.
        ScrollBar.vertical: ScrollBar {
            objectName: "channelsScrollBar"
            // A list not yet laid out (no height) has nothing to scroll either: turned on for that
            // moment, the bar would linger for seconds over a list that fits.
            policy: list.height > 0 && list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            // Once nothing is left to scroll (a search without results, a list that now fits) the bar
            // goes at once, rather than fading out over the placeholder.
            visible: list.count > 0 && list.contentHeight > list.height
            minimumSize: 0.04
        }

        Keys.onPressed: event => root.keyPressed(event)
        onActiveFocusChanged: {
            if (activeFocus) {
                root.keepCurrent();
                root.showCurrent();
            }
        }

        delegate: Item {
            id: row

            required property int index
            required property string kind
            required property var channel
            required property var channels

            // The cell of that column: the live row's, or that poster's.
            function cell(column) {
                if (!loader.item) {
                    return null;
                }
                return row.kind === "live" ? loader.item : loader.item.cellAt(column);
            }

            width: ListView.view.width
            height: loader.height

            Loader {
                id: loader

                x: root.horizontalPadding
                width: row.width - 2 * root.horizontalPadding
                sourceComponent: row.kind === "live" ? liveRow : posterRow
            }

            Component {
                id: liveRow

                ContextMenuArea {
                    id: area

                    property var channel: row.channel

                    // What a click does: plays the channel, behind the lock gate.
                    function activate() {
                        viewModel.trigger("play", row.channel);
                    }

                    width: loader.width
                    height: button.implicitHeight
                    activeFocusOnTab: false
                    menu: channelMenu

                    ItemDelegate {
                        id: button

                        objectName: "liveRow"
                        width: area.width
                        padding: 6
                        focusPolicy: Qt.NoFocus
                        // The row draws itself unchanged; only the current row is marked.
                        background: Item {}
                        contentItem: LiveChannelListItemView {
                            channel: row.channel
                            withProgrammes: true
                            programmeMemory: viewModel.rows.programmeMemory
                        }
                        onClicked: {
                            root.takeCurrent(row.index, 0);
                            area.activate();
                        }
                        onPressAndHold: area.openAt(pressX, pressY)

                        // Inside the row: the scroll bar stands over the list's trailing edge.
                        FocusFrame {
                            objectName: "liveRowFocusFrame"
                            anchors.margins: 0
                            radius: 6
                            shown: row.ListView.isCurrentItem && list.activeFocus
                        }
                    }
                }
            }

            Component {
                id: posterRow

                Row {
                    function cellAt(column) {
                        return cells.itemAt(column);
                    }

                    spacing: viewModel.columnSpacing

                    Repeater {
                        id: cells

                        model: row.channels

                        ContextMenuArea {
                            id: cell

                            required property var modelData
                            required property int index
                            property var channel: modelData

                            // What a click does: opens the film's or series' screen.
                            function activate() {
                                root.openDestination(cell.channel);
                            }

                            width: viewModel.columnWidth
                            height: poster.implicitHeight
                            activeFocusOnTab: false
                            menu: channelMenu

                            ItemDelegate {
                                id: poster

                                objectName: "posterCell"
                                width: cell.width
                                padding: 0
                                focusPolicy: Qt.NoFocus
                                background: Item {}
                                contentItem: Loader {
                                    sourceComponent: row.kind === "tvSerie" ? seriesPoster : filmPoster
                                }
                                onClicked: {
                                    root.takeCurrent(row.index, cell.index);
                                    cell.activate();
                                }
                                onPressAndHold: cell.openAt(pressX, pressY)

                                // On the poster's edge, which the delegate's padding leaves apart.
                                FocusFrame {
                                    objectName: "posterFocusFrame"
                                    parent: poster.contentItem
                                    anchors.margins: 0
                                    radius: 4
                                    shown: row.ListView.isCurrentItem && list.activeFocus
                                           && cell.index === root.currentColumn
                                }

                                Component {
                                    id: filmPoster

                                    VodChannelPosterView {
                                        width: cell.width
                                        channel: cell.channel
                                    }
                                }
                                Component {
                                    id: seriesPoster

                                    TvSeriePosterView {
                                        width: cell.width
                                        channel: cell.channel
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: sectionHeader

        // The text comes from the list's `section` context property, bound here, not a required
        // property: when a surrounding screen has a `section` of its own (CombinedChannelsView has),
        // the list relabels a reused or pinned header through that context property only, and a
        // required property would keep the old section's title. The list gives that context property
        // only to a delegate without required properties, hence the plain item around the header.
        Item {
            width: ListView.view ? ListView.view.width : root.width
            height: header.implicitHeight
            onHeightChanged: root.sectionHeaderHeight = Math.max(root.sectionHeaderHeight, height)

            SectionHeaderView {
                id: header

                objectName: "channelsSectionHeader"
                width: parent.width
                text: section
            }
        }
    }

    // The rows changed under the current cell: it stays inside them.
    Connections {
        target: viewModel.rows

        function onModelReset() {
            Qt.callLater(root.keepCurrent);
        }
        function onRowsRemoved() {
            Qt.callLater(root.keepCurrent);
        }
        function onRowsInserted() {
            Qt.callLater(root.keepCurrent);
        }
        function onDataChanged() {
            Qt.callLater(root.keepCurrent);
        }
    }

    // The channel context menu, shared by every row and poster: built for the channel as listed
    // when it opens.
    AppMenu {
        id: channelMenu

        property var channel
        property var entries: []
        property real widestEntry: 0

        objectName: "channelMenu"
        // As wide as its widest entry: the style's fixed width cuts the longer titles.
        contentWidth: widestEntry
        onAboutToShow: {
            channelMenu.widestEntry = 0;
            channelMenu.channel = channelMenu.parent ? channelMenu.parent.channel : undefined;
            channelMenu.entries = viewModel.contextMenu(channelMenu.channel);
        }

        Instantiator {
            model: channelMenu.entries

            delegate: MenuItem {
                id: entry

                required property var modelData

                objectName: "channelMenu_" + modelData.action
                text: modelData.title
                contentItem: Row {
                    spacing: 12

                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        name: entry.modelData.symbol
                        color: entry.Material.foreground
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.title
                        textFormat: Text.PlainText
                    }
                }
                onTriggered: viewModel.trigger(modelData.action, channelMenu.channel)
            }
            onObjectAdded: (index, object) => {
                channelMenu.insertItem(index, object);
                channelMenu.widestEntry = Math.max(channelMenu.widestEntry, object.implicitWidth);
            }
            onObjectRemoved: (index, object) => channelMenu.removeItem(object)
        }
    }

    // The daily guide of the live channels shown, full screen.
    FullScreenCover {
        id: guideCover

        objectName: "guideCover"
        sourceComponent: dailyGuide
        onClosed: viewModel.guideClosed()
    }
    Connections {
        target: viewModel

        function onEpgChannelsChanged() {
            if (viewModel.epgChannels !== undefined) {
                guideCover.open();
            } else {
                guideCover.close();
            }
        }
        function onShowChannelIsLockedAlertChanged() {
            if (viewModel.showChannelIsLockedAlert) {
                lockedAlert.open();
            }
        }
    }

    AlertDialog {
        id: lockedAlert

        objectName: "lockedContentAlert"
        title: viewModel.lockedAlertTitle
        message: viewModel.lockedAlertMessage
        onClosed: viewModel.showChannelIsLockedAlert = false
    }

    // The daily guide of the live channels shown. The screens below have a `viewModel` of their own,
    // which an unqualified name would find first: this list's is `root.viewModel`.
    Component {
        id: dailyGuide

        DailyChannelProgrammeGuideView {
            sectionName: root.viewModel.guideTitle ?? ""
            channels: root.viewModel.epgChannels
        }
    }

    // The film and series screens: their play and favourite come back to this list, and the list
    // tells them the favourite mark it stored.
    Component {
        id: vodChannelDetail

        VodChannelDetailView {
            id: film

            onActionRequested: (channel, action) => root.viewModel.detailAction(channel, action)
            onOpenChannel: channel => root.openDestination(channel)
            onBackRequested: film.StackView.view.pop()

            Connections {
                target: root.viewModel

                function onFavouriteStored(channel) {
                    film.favouriteStored(channel);
                }
            }
        }
    }
    Component {
        id: tvSerieDetail

        TvSerieDetailView {
            id: serie

            onActionRequested: (channel, action) => root.viewModel.detailAction(channel, action)
            onBackRequested: serie.StackView.view.pop()

            Connections {
                target: root.viewModel

                function onFavouriteStored(channel) {
                    serie.favouriteStored(channel);
                }
            }
        }
    }
}
