import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// A track menu of the overlay: the white symbol, grown while the pointer hovers it, and a menu of the
// tracks of the latest report with the current one checked. Both menus are this one with another
// kind.
Item {
    id: root

    required property PlayerViewModel player
    required property int kind

    implicitWidth: 34
    implicitHeight: 34

    PlayerTrackMenu {
        id: trackMenu
        player: root.player
        kind: root.kind
    }

    PlayerSymbolButton {
        id: button
        objectName: "trackMenuButton"
        anchors.fill: parent
        symbol: trackMenu.symbol
        scale: trackMenu.iconScale
        onHoveredChanged: trackMenu.handleHover(hovered)
        onClicked: menu.open()

        Behavior on scale {
            NumberAnimation { duration: 200 }
        }
    }

    AppMenu {
        id: menu
        objectName: "trackMenu"
        // The information row sits at the bottom of the player: the list opens above the symbol,
        // as the renderer menu's does.
        y: -height
        // A popup takes the window's scheme; the player is always dark.
        Material.theme: Material.Dark

        Instantiator {
            model: trackMenu.items
            delegate: ChoiceMenuItem {
                id: trackItem

                required property int trackIndex
                required property string title
                required property bool isChecked

                objectName: "trackItem" + trackIndex
                text: title
                chosen: isChecked
                indicator: SymbolIcon {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    name: "checkmark"
                    visible: trackItem.checked
                    color: Material.foreground
                }
                leftPadding: 40
                contentItem: Label {
                    text: title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                onTriggered: trackMenu.select(trackIndex)

                // Inside the item: the menu clips what goes past its sides.
                FocusFrame {
                    shown: trackItem.highlighted
                    anchors.margins: 2
                    radius: 4
                }
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }

        // Opened from the keyboard, it starts on the checked track (AppMenu), so that Return keeps
        // it; closed, the menu gives the keys back to its button.
        property bool openedFromKeyboard: false
        onOpened: openedFromKeyboard = KeyboardNavigation.inUse
        onClosed: {
            if (openedFromKeyboard)
                button.forceActiveFocus(Qt.TabFocusReason);
        }
    }
}
