import QtQuick
import Taloven

// The seek bar: a white fill on a translucent rounded track; dragging along it chooses a new time,
// handed to `scrubbing` on release. Tab reaches it; its arrow keys are the player's jumps, which
// move the fill by ten seconds, so the bar handles no keys itself.
Item {
    id: root

    required property int ticks
    required property int totalTicks
    // The snapshot's position; the bar draws from ticks and totalTicks.
    required property real position
    signal scrubbing(int milliseconds)

    implicitHeight: 16
    activeFocusOnTab: true

    ScrubberModel {
        id: model
        ticks: root.ticks
        totalTicks: root.totalTicks
        barWidth: root.width
        onScrubbing: milliseconds => root.scrubbing(milliseconds)
    }

    Rectangle {
        id: track
        objectName: "scrubberTrack"
        anchors.verticalCenter: parent.verticalCenter
        width: root.width
        height: model.barHeight
        radius: 8
        // A pointer over the bar highlights it.
        color: Qt.rgba(1, 1, 1, hover.hovered ? 0.55 : 0.4)
        clip: true

        Behavior on height {
            NumberAnimation { duration: 200 }
        }

        // The fill ends straight: a white bar as round as the track, cut at the fill width, so only
        // the track's own ends are round (the track's clip is the bounding rectangle).
        Item {
            objectName: "scrubberFill"
            height: parent.height
            width: model.fillWidth
            clip: true

            Rectangle {
                objectName: "scrubberFillShape"
                width: track.width
                height: track.height
                radius: track.radius
                color: "white"
            }
        }
    }

    FocusFrame {
        objectName: "scrubberFocusFrame"
        shown: root.activeFocus
        radius: height / 2
    }

    HoverHandler {
        id: hover
    }

    MouseArea {
        property real pressX: 0
        property real pressY: 0

        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => {
            pressX = mouse.x
            pressY = mouse.y
        }
        onPositionChanged: mouse => model.dragChanged(mouse.x - pressX, mouse.y - pressY)
        onReleased: model.dragEnded()
        onCanceled: model.dragEnded()
    }
}
