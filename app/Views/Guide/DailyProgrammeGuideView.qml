import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// One channel's programmes on the day's axis, 7200 × 60: a cell per programme that the
// non-overlapping filter keeps, placed by its start and as wide as its duration; the cell of the
// programme on air shows its progress. The row does not clip: a programme from yesterday or into
// tomorrow reaches past its ends. A tap on a cell hands on the cell's selection (the programme's own
// id, the row's channel and the programme).
Item {
    id: root

    // Passed on in the selection only.
    required property var channel
    // The cells as the guide lays them out (GuideRows::cellValues), the filter already applied.
    required property var programmes
    // The stretch of the axis whose cells are made: the guide makes only those near the visible
    // part of a long day; by default all of them.
    property real cellsFrom: -Infinity
    property real cellsTo: Infinity
    // The keyboard's current cell (its programme's `index`), marked while `marksCurrent` holds.
    property int currentIndex: -1
    property bool marksCurrent: false

    signal selected(var selection)

    objectName: "dailyProgrammeGuideView"
    width: 7200
    height: 60

    Repeater {
        model: root.programmes

        Item {
            id: slot

            required property var modelData

            x: modelData.x
            width: modelData.width
            height: 60

            Loader {
                anchors.fill: parent
                active: slot.x + slot.width > root.cellsFrom && slot.x < root.cellsTo
                // The programme's cell: taps anywhere in its rectangle select it.
                sourceComponent: AbstractButton {
                    id: cell

                    readonly property var modelData: slot.modelData

                    readonly property bool marked: root.marksCurrent && KeyboardNavigation.inUse
                                                   && modelData.index === root.currentIndex

                    objectName: "programmeCell"
                    // The grid is the one keyboard stop; its current cell carries the mark.
                    focusPolicy: Qt.NoFocus
                    onClicked: root.selected(modelData.selection)

                    // Everything that reaches the cell's edges is drawn in its rounded shape
                    // (radius 8): the cell is clipped to it without a layer per cell.
                    background: Item {
                        Rectangle {
                            objectName: "programmeCellFill"
                            anchors.fill: parent
                            radius: 8
                            // A translucent fill of the text colour: it reads as a cell on the
                            // light and the dark background alike.
                            color: Qt.rgba(root.Material.foreground.r, root.Material.foreground.g,
                                           root.Material.foreground.b, cell.down || cell.marked ? 0.14 : 0.07)
                        }
                        Loader {
                            active: cell.modelData.onAir
                            anchors.fill: parent
                            sourceComponent: PlainProgressViewStyle {
                                objectName: "programmeProgress"
                                fraction: cell.modelData.progress
                                radius: 8
                            }
                        }
                        // The outline, over the progress: 5 wide, half of it outside the
                        // cell, so that neighbours are parted by one line.
                        Rectangle {
                            objectName: "programmeCellOutline"
                            anchors.fill: parent
                            anchors.margins: -2.5
                            radius: 8 + 2.5
                            color: "transparent"
                            border.width: 5
                            border.color: root.Material.theme === Material.Dark ? "black" : "white"
                        }
                        // Inside the outline, which the neighbours' outlines do not reach.
                        FocusFrame {
                            objectName: "programmeCellFocusFrame"
                            shown: cell.marked
                            anchors.margins: 2.5
                            radius: 8 - 2.5
                        }
                    }
                    contentItem: Column {
                        leftPadding: 16
                        rightPadding: 16
                        topPadding: 10
                        spacing: 4
                        clip: true

                        Label {
                            objectName: "programmeCellTitle"
                            width: cell.width - 32
                            text: cell.modelData.title
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            // Shrinks to 0.8 of its size before it is cut.
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: Math.ceil(font.pixelSize * 0.8)
                        }
                        Label {
                            objectName: "programmeCellTime"
                            width: cell.width - 32
                            text: cell.modelData.timeText
                            font.pixelSize: 11
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: Math.ceil(font.pixelSize * 0.8)
                        }
                    }
                }
            }
        }
    }
}
