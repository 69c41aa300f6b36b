import QtQuick
import QtQuick.Controls
import Taloven

// The people of a film or series under "Cast & Crew": one row of person cards that scrolls sideways,
// the cast first, then the crew.
Column {
    id: root

    // {firstLine, secondLine, imageUrl} per card.
    required property var credits

    spacing: 8

    Label {
        x: 16
        text: qsTr("Cast & Crew")
        font.pixelSize: 17
        font.bold: true
    }
    Flickable {
        objectName: "creditsRow"
        width: root.width
        height: row.height + 8
        contentWidth: row.width + 32
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.horizontal: ScrollBar {
            policy: ScrollBar.AsNeeded
        }

        Row {
            id: row

            x: 16
            y: 8
            spacing: 8

            Repeater {
                model: root.credits

                CreditsItemView {
                    required property var modelData

                    firstLine: modelData.firstLine
                    secondLine: modelData.secondLine
                    imageUrl: modelData.imageUrl
                }
            }
        }
    }
}
