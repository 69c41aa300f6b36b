import QtQuick
import QtQuick.Controls.Material

// A flat progress bar 60 high, for a programme cell's background: a translucent track over the
// whole width and a red fill (opacity 0.8) from the leading edge, `fraction` of the width (not
// clamped); none or undefined draws the track alone.
Item {
    id: root

    property var fraction

    implicitHeight: 60

    Rectangle {
        objectName: "plainProgressTrack"
        width: root.width
        height: 60
        color: Qt.rgba(root.Material.foreground.r, root.Material.foreground.g, root.Material.foreground.b, 0.08)
    }
    Rectangle {
        objectName: "plainProgressFill"
        width: typeof root.fraction === "number" && !isNaN(root.fraction) ? root.width * root.fraction : 0
        height: 60
        color: "red"
        opacity: 0.8
    }
}
