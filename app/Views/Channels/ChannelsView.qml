import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The channel list of every channel-listing screen: one list whose section headers stay pinned while
// their section scrolls under them; live channels as rows, films and series as rows of posters that
// fill the width. It loads nothing: the caller hands its map over through `groupedChannels` and its
// type filter through `channelType`. The caller puts `ChannelsViewToolbar { viewModel: … }` into its
// navigation bar and passes the stack the posters push onto.
Item {
    id: root

    required property string channelsViewType
    // The section's name; undefined for a list without a section.
    property var sectionName
    required property GroupedChannelsBinding groupedChannels
    required property ChannelTypeFilter channelType
    property StackView navigationStack
    readonly property alias viewModel: viewModel
    readonly property alias list: list

    readonly property real horizontalPadding: 16

    // Pushes the screen of a film or series (also for a channel that a screen pushed from here
    // opens); a channel without one opens nothing. The pushed screen hands its play and favourite
    // actions back through `viewModel.detailAction(channel, action)`.
    function openDestination(channel) {
        const screen = viewModel.destination(channel);
        if (screen.length === 0 || !root.navigationStack) {
            return;
        }
        root.navigationStack.push(screen === "TvSerieDetailView" ? tvSerieDetail : vodChannelDetail, {
            "channel": channel
        });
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
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            minimumSize: 0.04
        }

        delegate: Item {
            id: row

            required property string kind
            required property var channel
            required property var channels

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

                    width: loader.width
                    height: button.implicitHeight
                    menu: channelMenu

                    ItemDelegate {
                        id: button

                        objectName: "liveRow"
                        width: area.width
                        padding: 6
                        // The row draws itself unchanged; only keyboard focus is marked.
                        background: Rectangle {
                            color: "transparent"
                            radius: 6
                            border.width: button.visualFocus ? 2 : 0
                            border.color: button.Material.accentColor
                        }
                        contentItem: LiveChannelListItemView {
                            channel: row.channel
                            withProgrammes: true
                            programmeMemory: viewModel.rows.programmeMemory
                        }
                        onClicked: viewModel.trigger("play", row.channel)
                        onPressAndHold: area.openAt(pressX, pressY)
                    }
                }
            }

            Component {
                id: posterRow

                Row {
                    spacing: viewModel.columnSpacing

                    Repeater {
                        model: row.channels

                        ContextMenuArea {
                            id: cell

                            required property var modelData
                            property var channel: modelData

                            width: viewModel.columnWidth
                            height: poster.implicitHeight
                            menu: channelMenu

                            ItemDelegate {
                                id: poster

                                objectName: "posterCell"
                                width: cell.width
                                padding: 0
                                background: Rectangle {
                                    color: "transparent"
                                    radius: 8
                                    border.width: poster.visualFocus ? 2 : 0
                                    border.color: poster.Material.accentColor
                                }
                                contentItem: Loader {
                                    sourceComponent: row.kind === "tvSerie" ? seriesPoster : filmPoster
                                }
                                onClicked: root.openDestination(cell.channel)
                                onPressAndHold: cell.openAt(pressX, pressY)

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

            SectionHeaderView {
                id: header

                objectName: "channelsSectionHeader"
                width: parent.width
                text: section
            }
        }
    }

    // The channel context menu, shared by every row and poster: built for the channel as listed
    // when it opens.
    Menu {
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
