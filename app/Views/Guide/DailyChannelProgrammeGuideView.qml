import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The daily programme guide of a list's live channels: one list that flicks both ways,
// whose rows carry the sticky channel cell (200 wide) and the channel's programme row on the day's
// axis, and whose pinned header is the time ruler; so column, rows and ruler scroll together. The
// current-time marker runs through the ruler, every row and the filler. Tapping a programme opens
// its details. For the keyboard the grid is one stop with a current cell (ListKeys), moved by the
// arrows, Home, End (the row's ends) and Page Up/Down and kept in view; Return opens its details and
// Escape closes the guide.
Page {
    id: root

    required property string sectionName
    required property var channels
    property var selection

    readonly property alias viewModel: viewModel
    readonly property alias grid: grid

    signal dismissRequested

    objectName: "dailyChannelProgrammeGuideView"
    // Presented, the guide takes the keys, its grid first.
    focus: true

    function select(selection) {
        root.selection = selection;
        detailsSheet.open();
    }

    // Scrolls the least that brings the current cell into the part of the grid that the channel
    // column and the ruler leave visible; its start first when it is wider than that part.
    function revealCurrent() {
        if (viewModel.currentRow < 0)
            return;
        const fromX = scrollAnimation.running ? horizontalScroll.to : grid.contentX;
        const fromY = scrollAnimation.running ? verticalScroll.to : grid.contentY;
        const left = grid.originX + 200 + viewModel.currentX;
        const right = left + viewModel.currentWidth;
        let toX = Math.max(fromX, right - grid.width);
        toX = Math.min(toX, left - 200);
        toX = Math.max(grid.originX, Math.min(toX, grid.originX + grid.contentWidth - grid.width));
        const top = grid.originY + 30 + 60 * viewModel.currentRow;
        let toY = Math.max(fromY, top + 60 - grid.height);
        toY = Math.min(toY, top - 30);
        toY = Math.max(grid.originY, Math.min(toY, grid.originY + grid.contentHeight - grid.height));
        if (toX === fromX && toY === fromY)
            return;
        horizontalScroll.to = toX;
        verticalScroll.to = toY;
        scrollAnimation.restart();
    }

    function openCurrent() {
        const selection = viewModel.currentSelection();
        if (selection !== undefined)
            root.select(selection);
    }

    Keys.onEscapePressed: root.dismissRequested()

    DailyChannelProgrammeGuideViewModel {
        id: viewModel

        store: AppEnvironment.programmesStore
        channels: root.channels
        sectionName: root.sectionName
        onScrollRequested: (row, x, width, id) => {
            scrollAnimation.stop();
            // The list knows where the row's place is: take it, then go back and glide there.
            const fromY = grid.contentY;
            grid.positionViewAtIndex(row, ListView.Center);
            verticalScroll.to = grid.contentY;
            grid.contentY = fromY;
            horizontalScroll.to = Math.max(0, Math.min(200 + x + width - grid.width, grid.contentWidth - grid.width));
            scrollAnimation.restart();
        }
    }
    Component.onCompleted: viewModel.loadProgrammes()

    // A new build starts on the programme on air: shown at once to the keyboard, once the rows are
    // laid out.
    Connections {
        target: viewModel

        function onLayoutChanged() {
            if (grid.activeFocus && KeyboardNavigation.inUse)
                Qt.callLater(root.revealCurrent);
        }
    }

    header: ToolBar {
        implicitHeight: 48
        Material.foreground: root.Material.foreground
        background: Rectangle { color: root.Material.backgroundColor }
        ToolButton {
            id: closeButton

            objectName: "guideCloseButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: qsTr("Close")
            contentItem: SymbolIcon {
                implicitWidth: 24
                implicitHeight: 24
                name: "xmark"
                color: root.Material.foreground
            }
            onClicked: root.dismissRequested()

            ToolButtonFocusFrame {}
        }
        // Between the two buttons, which are as wide as each other, so the title stays centred.
        Label {
            objectName: "guideTitle"
            anchors.left: closeButton.right
            anchors.right: nowButton.left
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.sectionName
            textFormat: Text.PlainText
            font.bold: true
        }
        ToolButton {
            id: nowButton

            objectName: "guideNowButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: qsTr("Now")
            contentItem: SymbolIcon {
                implicitWidth: 24
                implicitHeight: 24
                name: "align.horizontal.center"
                color: root.Material.foreground
            }
            onClicked: viewModel.scrollToNow()

            ToolButtonFocusFrame {}
        }
    }

    BusyIndicator {
        objectName: "guideProgress"
        anchors.centerIn: parent
        running: viewModel.isLoading
        visible: viewModel.isLoading
    }

    ListView {
        id: grid

        objectName: "guideGrid"
        anchors.fill: parent
        visible: !viewModel.isLoading
        clip: true
        focus: true
        activeFocusOnTab: true
        // The keys move the current cell, not the list's own current row.
        keyNavigationEnabled: false
        flickableDirection: Flickable.HorizontalAndVerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: 200 + 7200
        model: viewModel.rows
        cacheBuffer: 240
        headerPositioning: ListView.OverlayHeader

        // The stretch of the day whose programme cells are made: the visible part and an hour
        // either side, moved in whole hours so that scrolling across makes cells only now and then.
        readonly property real cellsFrom: Math.floor((contentX - originX) / 300) * 300 - 300
        readonly property real cellsTo: cellsFrom + width + 600

        ListKeys {
            id: gridKeys

            view: grid
            // The whole rows below the ruler.
            pageRows: Math.max(1, Math.floor((grid.height - 30) / 60))
            // Return opens the current cell's programme; a cell far off the view is not made.
            current: ({
                    "activate": root.openCurrent
                })
            moves: (step, pageRows) => {
                const moved = viewModel.moveCurrent(step, pageRows);
                if (moved)
                    root.revealCurrent();
                return moved;
            }
        }

        Keys.onPressed: event => gridKeys.pressed(event)
        // Tabbed into, the grid shows where its current cell is.
        onActiveFocusChanged: {
            if (activeFocus && KeyboardNavigation.inUse)
                root.revealCurrent();
        }

        ParallelAnimation {
            id: scrollAnimation

            NumberAnimation {
                id: horizontalScroll
                target: grid
                property: "contentX"
                duration: 250
                easing.type: Easing.InOutQuad
            }
            NumberAnimation {
                id: verticalScroll
                target: grid
                property: "contentY"
                duration: 250
                easing.type: Easing.InOutQuad
            }
        }

        header: Item {
            objectName: "guideRuler"
            z: 3
            width: 200 + 7200
            height: 30

            DailyProgrammeGuideTimeRulerView {
                x: 200
                marks: viewModel.rulerMarks
                // Beside the channel column.
                labelsFrom: 0
            }
            DailyProgrammeGuideTimeIdicatorView {
                x: 200 + viewModel.nowX
            }
            // The corner above the channel column, sticky like the column; like the ruler it takes
            // its clicks.
            Rectangle {
                objectName: "guideRulerCorner"
                x: grid.contentX - grid.originX
                width: 200
                height: 30
                color: root.Material.dialogColor
                MouseArea {
                    anchors.fill: parent
                }
            }
        }

        delegate: Item {
            id: row

            required property int index
            required property var channel
            required property var programmes
            required property bool hasProgrammes

            objectName: "guideRow"
            width: 200 + 7200
            height: 60

            DailyProgrammeGuideView {
                x: 200
                channel: row.channel
                programmes: row.programmes
                cellsFrom: grid.cellsFrom
                cellsTo: grid.cellsTo
                currentIndex: row.index === viewModel.currentRow ? viewModel.currentIndex : -1
                marksCurrent: grid.activeFocus
                // A click makes the cell current and gives the grid the keys, as a desktop list
                // takes them, before the programme opens.
                onSelected: selection => {
                    viewModel.makeCurrent(row.index, selection);
                    grid.forceActiveFocus(Qt.MouseFocusReason);
                    root.select(selection);
                }
            }
            DailyProgrammeGuideTimeIdicatorView {
                x: 200 + viewModel.nowX
            }
            // The sticky channel cell: it stays at the visible part's leading edge.
            Rectangle {
                objectName: "guideChannelCell"
                x: grid.contentX - grid.originX
                z: 2
                width: 200
                height: 60
                color: root.Material.dialogColor
                // A channel's cell has no action; it takes the click so that the programme
                // scrolled under it is not opened.
                MouseArea {
                    anchors.fill: parent
                }
                LiveChannelListItemView {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    channel: row.channel
                    withProgrammes: false
                    fitsName: true
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: root.Material.dividerColor
                }
                Rectangle {
                    anchors.left: parent.right
                    width: 5
                    height: parent.height
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.33) }
                        GradientStop { position: 1; color: "transparent" }
                    }
                }
            }
        }

        footer: Item {
            objectName: "guideFiller"
            width: 200 + 7200
            // The call hides its use of emptyRows from the binding: naming it here makes the
            // height follow a load.
            height: {
                viewModel.emptyRows;
                return viewModel.fillerHeight(grid.height);
            }

            DailyProgrammeGuideTimeIdicatorView {
                x: 200 + viewModel.nowX
            }
        }
    }

    Label {
        objectName: "guideLoadFailed"
        visible: viewModel.loadFailed
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 24
        padding: 12
        text: viewModel.failureText
        background: Rectangle { radius: 8; color: root.Material.dialogColor }
    }

    Sheet {
        id: detailsSheet

        objectName: "programmeDetailsSheet"
        closesOnPressOutside: true
        sourceComponent: ProgrammeDetailView {
            decorator: root.selection
        }
        onClosed: root.selection = undefined
    }
}
