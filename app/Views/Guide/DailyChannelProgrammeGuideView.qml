import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The daily programme guide of a list's live channels: one list that flicks both ways,
// whose rows carry the sticky channel cell (200 wide) and the channel's programmes on the day's axis,
// and whose pinned header is the time ruler; so column, rows and ruler scroll together. The
// current-time marker runs through the ruler and every row. Tapping a programme opens its details.
Page {
    id: root

    required property string sectionName
    required property var channels
    property var selection

    readonly property alias viewModel: viewModel
    readonly property alias grid: grid

    signal dismissRequested

    objectName: "dailyChannelProgrammeGuideView"

    function select(row, programmeIndex) {
        root.selection = viewModel.selection(row, programmeIndex);
        if (root.selection !== undefined) {
            detailsSheet.open();
        }
    }

    DailyChannelProgrammeGuideViewModel {
        id: viewModel

        store: AppEnvironment.programmesStore
        channels: root.channels
        sectionName: root.sectionName
        onScrollRequested: (row, x, width, id) => {
            grid.positionViewAtIndex(row, ListView.Center);
            const target = Math.max(0, Math.min(200 + x + width - grid.width, grid.contentWidth - grid.width));
            scrollAnimation.to = target;
            scrollAnimation.restart();
        }
    }
    Component.onCompleted: viewModel.loadProgrammes()

    header: ToolBar {
        implicitHeight: 48
        Material.foreground: root.Material.foreground
        background: Rectangle { color: root.Material.backgroundColor }
        ToolButton {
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
        }
        Label {
            anchors.centerIn: parent
            text: root.sectionName
            textFormat: Text.PlainText
            font.bold: true
        }
        ToolButton {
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

        NumberAnimation {
            id: scrollAnimation
            target: grid
            property: "contentX"
            duration: 250
            easing.type: Easing.InOutQuad
        }

        header: Item {
            objectName: "guideRuler"
            z: 3
            width: 200 + 7200
            height: 30

            // The ruler has no action, but its clicks must not reach the row scrolled under it.
            MouseArea {
                anchors.fill: parent
            }

            Rectangle {
                x: 200
                width: 7200
                height: 30
                color: root.Material.dialogColor
                Repeater {
                    model: viewModel.rulerMarks
                    Item {
                        required property var modelData
                        x: modelData.x
                        width: 75
                        height: 30
                        Label {
                            visible: modelData.isLabel
                            x: -8
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.text
                            font.pixelSize: 10
                        }
                        Rectangle {
                            visible: !modelData.isLabel
                            anchors.verticalCenter: parent.verticalCenter
                            width: 2
                            height: 10
                            color: root.Material.foreground
                        }
                    }
                }
            }
            Rectangle {
                x: 200 + viewModel.nowX
                width: 4
                height: 30
                color: "red"
                opacity: 0.8
            }
            // The corner above the channel column, sticky like the column.
            Rectangle {
                x: grid.contentX - grid.originX
                width: 200
                height: 30
                color: root.Material.dialogColor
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

            // A slot per programme; its cell is made only while the slot is near the visible part.
            Repeater {
                model: row.programmes
                Item {
                    id: slot

                    required property var modelData
                    readonly property real start: modelData.x
                    readonly property real end: modelData.x + modelData.width

                    x: 200 + start
                    width: modelData.width
                    height: 60

                    Loader {
                        anchors.fill: parent
                        active: slot.end > grid.cellsFrom && slot.start < grid.cellsTo
                        sourceComponent: AbstractButton {
                            id: cell

                            readonly property var modelData: slot.modelData

                            objectName: "programmeCell"
                            onClicked: root.select(row.index, modelData.index)
                            background: Item {
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 8
                                    // A translucent fill of the text colour: it reads as a cell on
                                    // the light and the dark background alike.
                                    color: Qt.rgba(root.Material.foreground.r, root.Material.foreground.g,
                                                   root.Material.foreground.b, cell.down ? 0.14 : 0.07)
                                }
                                Loader {
                                    active: cell.modelData.onAir
                                    anchors.fill: parent
                                    sourceComponent: PlainProgressViewStyle {
                                        objectName: "programmeProgress"
                                        fraction: cell.modelData.progress
                                    }
                                }
                                // The outline, over the progress: 5 wide, half of it outside the cell,
                                // so that neighbours are parted by one line.
                                Rectangle {
                                    anchors.fill: parent
                                    anchors.margins: -2.5
                                    radius: 10.5
                                    color: "transparent"
                                    border.width: 5
                                    border.color: root.Material.theme === Material.Dark ? "black" : "white"
                                }
                            }
                            contentItem: Column {
                                leftPadding: 16
                                rightPadding: 16
                                topPadding: 10
                                spacing: 4
                                clip: true
                                Label {
                                    width: cell.width - 32
                                    text: cell.modelData.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: Math.round(font.pixelSize * 0.8)
                                }
                                Label {
                                    width: cell.width - 32
                                    text: cell.modelData.timeText
                                    font.pixelSize: 11
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                            }
                        }
                    }
                }
            }
            Rectangle {
                x: 200 + viewModel.nowX
                width: 4
                height: 60
                color: "red"
                opacity: 0.8
            }
            // The sticky channel cell: it stays at the visible part's leading edge.
            Rectangle {
                objectName: "guideChannelCell"
                x: grid.contentX - grid.originX
                z: 2
                width: 200
                height: 60
                color: root.Material.dialogColor
                layer.enabled: false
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
            height: viewModel.fillerHeight(grid.height)

            Rectangle {
                x: 200 + viewModel.nowX
                width: 4
                height: parent.height
                color: "red"
                opacity: 0.8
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
        sourceComponent: ProgrammeDetailView {
            decorator: root.selection
        }
        onClosed: root.selection = undefined
    }
}
