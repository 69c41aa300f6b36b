import QtQuick
import QtQuick.Controls.Material

// A flat progress bar 60 high, for a programme cell's background: a translucent track over the
// whole width and a red fill (opacity 0.8) from the leading edge, `fraction` of the width (not
// clamped); none or undefined draws the track alone. With a `radius` both are drawn in that
// rounded rectangle, for a cell with rounded corners.
Item {
    id: root

    property var fraction
    property real radius: 0

    implicitHeight: 60

    Rectangle {
        objectName: "plainProgressTrack"
        width: root.width
        height: 60
        radius: root.radius
        color: Qt.rgba(root.Material.foreground.r, root.Material.foreground.g, root.Material.foreground.b, 0.08)
    }
    Item {
        objectName: "plainProgressFill"
        width: typeof root.fraction === "number" && !isNaN(root.fraction) ? root.width * root.fraction : 0
        height: 60
        // Cut from a rounded bar of the whole width, so that only the track's ends are rounded.
        clip: root.radius > 0
        Rectangle {
            width: root.radius > 0 ? root.width : parent.width
            height: 60
            radius: root.radius
            color: "red"
            opacity: 0.8
        }
    }
}
