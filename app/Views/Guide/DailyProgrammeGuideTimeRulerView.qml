import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The time ruler above the guide's rows, 7200 × 30: a tick every quarter of an hour and the time
// on each whole hour, its text beginning 8 points before the hour's position. It has no action,
// but takes its clicks so that they do not reach a row scrolled under it.
Rectangle {
    id: root

    // The axis's 96 marks as the guide makes them (x, isLabel, text), so that ruler and rows
    // share one start of the day.
    required property var marks
    // No label begins left of this x: a ruler whose start stands beside a column that covers what
    // lies left of it keeps its first hour whole there.
    property real labelsFrom: -Infinity

    objectName: "dailyProgrammeGuideTimeRulerView"
    width: 7200
    height: 30
    color: Material.dialogColor

    MouseArea {
        anchors.fill: parent
    }

    Repeater {
        model: root.marks

        Item {
            required property var modelData

            x: modelData.x
            width: 75
            height: 30

            Label {
                objectName: "rulerLabel"
                visible: modelData.isLabel
                x: Math.max(-8, root.labelsFrom - modelData.x)
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.text
                textFormat: Text.PlainText
                font.pixelSize: 10
            }
            Rectangle {
                objectName: "rulerTick"
                visible: !modelData.isLabel
                anchors.verticalCenter: parent.verticalCenter
                width: 2
                height: 10
                color: root.Material.foreground
            }
        }
    }
}
