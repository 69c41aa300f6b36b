import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The image gallery on black: one image at a time, paged sideways (swipe, the arrow keys (ListKeys) or
// the page buttons), pinched to look closer while the gesture lasts, and a menu at the top that
// switches between the groups. Made inside a Sheet, which closes it.
Page {
    id: root

    required property var items

    signal dismissRequested

    Material.theme: Material.Dark
    Material.accent: "white"
    background: Rectangle {
        color: "black"
    }
    focus: true

    HorizontalGalleryModel {
        id: model

        items: root.items
    }

    header: ToolBar {
        Material.background: "black"
        Material.foreground: "white"

        ToolButton {
            id: groups

            objectName: "galleryGroups"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: model.selectedIndex >= 0
            display: AbstractButton.TextBesideIcon
            text: model.selectedName
            icon.width: 0
            onClicked: menu.open()

            FocusFrame {
                anchors.margins: 0
                radius: 4
                shown: groups.visualFocus
            }

            contentItem: Row {
                spacing: 8

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    name: model.selectedSymbol
                    color: "white"
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: model.selectedName
                    textFormat: Text.PlainText
                    color: "white"
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "▾"
                    color: "white"
                }
            }

            AppMenu {
                id: menu

                objectName: "galleryGroupMenu"
                // A popup takes no theme from the button that opens it: dark like the gallery.
                Material.theme: Material.Dark
                y: groups.height

                Repeater {
                    model: root.items

                    // Each option is the group's symbol beside its name.
                    ChoiceMenuItem {
                        id: option

                        required property var modelData
                        required property int index

                        objectName: "galleryGroupOption"
                        text: modelData.menuName
                        chosen: index === model.selectedIndex
                        onTriggered: model.selectedIndex = index

                        contentItem: Row {
                            leftPadding: option.checkable && option.indicator ? option.indicator.width + option.spacing : 0
                            spacing: 12

                            SymbolIcon {
                                objectName: "galleryGroupSymbol"
                                anchors.verticalCenter: parent.verticalCenter
                                width: option.icon.width
                                height: option.icon.height
                                name: option.modelData.menuSystemImage
                                color: option.Material.foreground
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: option.modelData.menuName
                                textFormat: Text.PlainText
                                color: option.Material.foreground
                            }
                        }
                    }
                }
            }
        }
    }

    ListView {
        id: pages

        objectName: "galleryPages"
        anchors.fill: parent
        anchors.bottomMargin: indicator.visible ? indicator.height + 8 : 0
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 200
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: model.pages
        currentIndex: model.currentPage
        onCurrentIndexChanged: model.currentPage = currentIndex

        delegate: Item {
            id: page

            required property string modelData

            width: pages.width
            height: pages.height

            BusyIndicator {
                anchors.centerIn: parent
                running: !picture.hasImage
                visible: running
            }
            RemotePicture {
                id: picture

                objectName: "galleryPicture"
                anchors.fill: parent
                anchors.margins: 16
                source: page.modelData
                visible: hasImage
                // Back to the fitted size when the fingers lift.
                scale: pinch.active ? pinch.activeScale : 1

                PinchHandler {
                    id: pinch

                    target: null
                }
            }
        }
    }

    PageIndicator {
        id: indicator

        objectName: "galleryPageIndicator"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 8
        count: pages.count
        currentIndex: pages.currentIndex
        visible: count > 1
    }

    Keys.onPressed: event => pageKeys.pressed(event)

    // Left and Right page the pictures (Home and End: the first and the last), as the model keeps it.
    ListKeys {
        id: pageKeys

        view: pages
        moves: step => {
            const to = pageKeys.target(step, model.currentPage, pages.count);
            if (to < 0)
                return false;
            model.currentPage = to;
            return true;
        }
    }
}
