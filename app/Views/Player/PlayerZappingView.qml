import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The zapping strip: the channels of the playing channel's section as live channel rows; a tap
// plays that channel, a drag to the leading side past half the width closes the strip. For the
// keyboard the list is one stop (ListKeys): Up and Down move its current row, Return or Space plays
// that channel and Escape closes the strip.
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
            keyNavigationEnabled: false
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Keys.onEscapePressed: {
                root.viewModel.toggleZappingChannels();
                root.closedByKeyboard();
            }
            Keys.onPressed: event => listKeys.pressed(event)

            ListKeys {
                id: listKeys

                view: list
            }

            delegate: ItemDelegate {
                id: row

                required property var modelData
                required property int index

                // What Return, Space and a tap do: that channel plays.
                function activate() {
                    zapping.play(row.index);
                    if (KeyboardNavigation.inUse)
                        root.closedByKeyboard();
                }

                width: ListView.view.width
                padding: 0
                // The list is the stop; its current row has the focus inside it, on which the list's
                // keys act, and carries the mark.
                focusPolicy: Qt.NoFocus
                background: null
                contentItem: LiveChannelListItemView {
                    channel: modelData.channel
                    withProgrammes: true
                }
                onClicked: row.activate()

                // Inside the row: the list clips what goes past its sides.
                RowFocusFrame {
                    listRow: row
                    radius: 8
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
