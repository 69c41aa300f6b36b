import QtQuick
import QtQuick.Controls
import Taloven

// The people of a film or series under "Cast & Crew": one row of person cards that scrolls sideways,
// the cast first, then the crew. The row moves in from the bottom edge when it is shown. From the
// keyboard the row is one Tab stop; Left and Right move along its cards (ListKeys), the card taking
// the keys becoming the row's Tab stop, and the row scrolls it into view.
Column {
    id: root

    // {firstLine, secondLine, imageUrl} per card.
    required property var credits
    // The card that Tab stops at.
    property int currentCard: 0

    function enter() {
        const top = scroller.mapToItem(null, 0, 0).y;
        const height = scroller.Window.height;
        entry.from = height > top ? height - top : scroller.height;
        entry.restart();
    }

    spacing: 8
    onVisibleChanged: {
        if (visible) {
            root.enter();
        }
    }
    Component.onCompleted: {
        if (visible) {
            root.enter();
        }
    }

    Label {
        x: 16
        text: qsTr("Cast & Crew")
        font.pixelSize: 17
        font.bold: true
    }
    DetailScroller {
        id: scroller

        objectName: "creditsRow"
        width: root.width
        height: row.height + 8
        contentWidth: row.width + 32
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        transform: Translate {
            id: offset
        }

        // Moves the row up from the bottom edge; `from` is set when it starts.
        NumberAnimation {
            id: entry

            objectName: "creditsEntry"
            target: offset
            property: "y"
            to: 0
            duration: 300
            easing.type: Easing.OutCubic
        }

        Row {
            id: row

            x: 16
            y: 8
            spacing: 8

            Keys.onPressed: event => cardKeys.pressed(event)

            ListKeys {
                id: cardKeys

                view: scroller
                horizontal: true
                cells: () => {
                    const portraits = [];
                    for (let i = 0; i < cards.count; ++i)
                        portraits.push(cards.itemAt(i).portrait);
                    return portraits;
                }
            }

            Repeater {
                id: cards

                model: root.credits

                CreditsItemView {
                    required property var modelData
                    required property int index

                    firstLine: modelData.firstLine
                    secondLine: modelData.secondLine
                    imageUrl: modelData.imageUrl
                    tabStop: index === Math.min(root.currentCard, cards.count - 1)
                    onPortraitFocusedChanged: {
                        if (portraitFocused) {
                            root.currentCard = index;
                        }
                    }
                }
            }
        }
    }
}
