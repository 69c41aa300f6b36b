import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The zapping strip: the channels of the playing channel's section as live channel rows; a tap
// plays that channel, a drag to the leading side past half the width closes the strip. For the
// keyboard the list is one stop: Up and Down move its current row, Return or Space plays that
// channel and Escape closes the strip.
FocusScope {
    id: root

    required property PlayerControlViewModel viewModel
    // The strip closed from its keys (a channel played, or Escape).
    signal closedByKeyboard

    PlayerZappingModel {
        id: zapping
        control: root.viewModel
    }

    Rectangle {
        id: strip
        objectName: "zappingStripBody"
        width: root.width
        height: root.height
        x: zapping.xTranslation
        radius: 8
        clip: true
        color: Material.dialogColor

        Behavior on x {
            enabled: !drag.active
            SpringAnimation { spring: 4; damping: 0.35 }
        }

        ListView {
            id: list
            objectName: "zappingList"
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8
            clip: true
            model: zapping.channels
            focus: true
            activeFocusOnTab: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Keys.onEscapePressed: {
                root.viewModel.toggleZappingChannels();
                root.closedByKeyboard();
            }

            delegate: ItemDelegate {
                id: row

                required property var modelData
                required property int index

                width: ListView.view.width
                padding: 0
                // The list is the stop; its current row has the focus inside it, so that Return
                // and Space press the row, and carries the mark.
                focusPolicy: Qt.NoFocus
                background: null
                contentItem: LiveChannelListItemView {
                    channel: modelData.channel
                    withProgrammes: true
                }
                onClicked: {
                    zapping.play(index);
                    if (KeyboardNavigation.inUse)
                        root.closedByKeyboard();
                }

                // Inside the row: the list clips what goes past its sides.
                FocusFrame {
                    shown: row.ListView.isCurrentItem && row.ListView.view.activeFocus
                    anchors.margins: 0
                }
            }
        }

        DragHandler {
            id: drag
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            dragThreshold: zapping.minimumDragDistance
            grabPermissions: PointerHandler.CanTakeOverFromAnything
            onTranslationChanged: if (active) zapping.dragChanged(translation.x)
            onActiveChanged: if (!active) zapping.dragEnded(root.width)
        }
    }
}
