import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The zapping strip: the channels of the playing channel's section as live channel rows; a tap
// plays that channel, a drag to the leading side past half the width closes the strip.
Item {
    id: root

    required property PlayerControlViewModel viewModel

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
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            delegate: ItemDelegate {
                required property var modelData
                required property int index

                width: ListView.view.width
                padding: 0
                background: null
                contentItem: LiveChannelListItemView {
                    channel: modelData.channel
                    withProgrammes: true
                }
                onClicked: zapping.play(index)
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
