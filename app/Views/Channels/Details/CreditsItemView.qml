import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Qt5Compat.GraphicalEffects
import Taloven

// One person of the credits: a round portrait with a soft shadow (a person symbol while there is no
// picture), the name and, under it, the role or the job in at most two lines, in a fixed 125 × 175
// card. The portrait is a plain button that does nothing: pressing it only dims it.
Item {
    id: root

    required property string firstLine
    required property string secondLine
    required property string imageUrl
    // Whether Tab stops at this card (the credits row lets one card at a time take it).
    property bool tabStop: true
    readonly property alias portrait: portrait
    readonly property bool portraitFocused: portrait.activeFocus

    width: 125
    height: 175

    Column {
        width: parent.width
        spacing: 6

        AbstractButton {
            id: portrait

            objectName: "portrait"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100
            height: 100
            focusPolicy: root.tabStop ? Qt.StrongFocus : Qt.ClickFocus
            opacity: down ? 0.55 : 1
            Accessible.name: root.firstLine
            Keys.onReturnPressed: portrait.clicked()
            Keys.onEnterPressed: portrait.clicked()

            // Only keyboard focus is marked, as in the channel list.
            background: null

            FocusFrame {
                objectName: "portraitFocusFrame"
                anchors.margins: -4
                radius: width / 2
                shown: portrait.visualFocus
            }
            contentItem: Item {
                // The portrait's shadow, under it so that the portrait shows even where shaders do not
                // run. A glow of the circle rather than a DropShadow: the DropShadow builds its shaders
                // at run time into files, whose addresses the app's URL interceptor blanks.
                RectangularGlow {
                    objectName: "portraitShadow"
                    anchors.fill: face
                    glowRadius: 4
                    spread: 0
                    cornerRadius: width / 2 + glowRadius
                    color: Qt.rgba(0, 0, 0, 0.33)
                }
                Item {
                    id: face

                    anchors.fill: parent

                    Rectangle {
                        objectName: "portraitPlaceholder"
                        anchors.fill: parent
                        radius: width / 2
                        color: Material.theme === Material.Dark ? "#4d5157" : "#e4e5e8"
                        visible: !picture.hasImage

                        // The figure itself scaled to fit the whole portrait (the font's box keeps a
                        // margin around it), cut to the portrait's circle.
                        SymbolIcon {
                            objectName: "portraitSymbol"
                            anchors.fill: parent
                            name: "person.fill"
                            fillsItem: true
                            round: true
                            color: Material.theme === Material.Dark ? "#c8cacd" : "#7b7f86"
                        }
                    }
                    RemotePicture {
                        id: picture

                        anchors.fill: parent
                        source: root.imageUrl
                        fills: true
                        radius: width / 2
                        visible: hasImage
                    }
                }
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
