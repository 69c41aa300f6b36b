import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The casting menu of the overlay: the Chromecast picture, blue while casting, and a menu of the
// renderers found, the current one checked. Picking the renderer being cast to plays on the device
// again; any other casts to it. Opened from the keyboard it starts on the first renderer (AppMenu).
Item {
    id: root

    required property PlayerControlViewModel viewModel

    objectName: "renderersMenu"
    implicitWidth: 34
    implicitHeight: 34

    RendererMenuModel {
        id: menuModel
        viewModel: root.viewModel
    }

    AbstractButton {
        id: button
        objectName: "renderersButton"
        anchors.fill: parent
        // As the overlay's other buttons: Tab reaches it, a click leaves the focus where it was.
        focusPolicy: Qt.TabFocus
        onClicked: menu.open()

        PlayerButtonFocusFrame {}

        contentItem: Item {
            Image {
                objectName: "renderersIcon"
                anchors.centerIn: parent
                width: 24
                height: 24
                fillMode: Image.PreserveAspectFit
                sourceSize: Qt.size(24, 24)
                source: "image://taloven/Chromecast?color=" + (menuModel.isCasting ? "#2196f3" : "#ffffff")
            }
        }
    }

    AppMenu {
        id: menu
        objectName: "renderersMenuList"
        // The information row sits at the bottom: the list opens above the symbol.
        y: -height
        // A popup takes the window's scheme; the player is always dark.
        Material.theme: Material.Dark

        Instantiator {
            model: menuModel
            delegate: MenuItem {
                id: rendererItem

                required property int index
                required property string name
                required property bool isChecked

                objectName: "rendererItem" + index
                indicator: SymbolIcon {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    name: "checkmark"
                    visible: isChecked
                    color: Material.foreground
                }
                leftPadding: 40
                contentItem: Label {
                    text: name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                // Casting remakes the rows, this item included, before the menu would hear of the
                // choice: the menu closes first.
                onTriggered: {
                    menu.close();
                    menuModel.pick(index);
                }

                MenuItemFocusFrame {}
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
