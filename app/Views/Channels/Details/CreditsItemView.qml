import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// One person of the credits: a round portrait (a person symbol while there is none), the name and,
// under it, the role or the job in at most two lines, in a fixed 125 × 175 card.
Item {
    id: root

    required property string firstLine
    required property string secondLine
    required property string imageUrl

    width: 125
    height: 175

    Column {
        width: parent.width
        spacing: 6

        Item {
            objectName: "portrait"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100
            height: 100

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Material.theme === Material.Dark ? "#33ffffff" : "#22000000"
                visible: !portrait.hasImage

                SymbolIcon {
                    anchors.centerIn: parent
                    width: 56
                    height: 56
                    name: "person.fill"
                    color: Material.theme === Material.Dark ? "#cccccc" : "#666666"
                }
            }
            RemotePicture {
                id: portrait

                anchors.fill: parent
                source: root.imageUrl
                fills: true
                radius: width / 2
                visible: hasImage
            }
        }
        Label {
            objectName: "firstLine"
            width: parent.width
            text: root.firstLine
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "secondLine"
            width: parent.width
            text: root.secondLine
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 12
            opacity: 0.7
        }
    }
}
