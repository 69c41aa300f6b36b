import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The channel list's items for the trailing end of the enclosing navigation bar: the daily guide
// button while live channels are shown, then the type filter.
Row {
    id: root

    required property ChannelsViewModel viewModel

    spacing: 0

    ToolButton {
        id: guideButton

        objectName: "channelsGuideButton"
        visible: root.viewModel.showsGuideButton
        Accessible.name: qsTr("Programme guide")
        ToolTip.visible: hovered
        ToolTip.text: Accessible.name
        ToolTip.delay: 600
        contentItem: SymbolIcon {
            implicitWidth: 24
            implicitHeight: 24
            name: "calendar.day.timeline.left"
            color: guideButton.Material.foreground
        }
        onClicked: root.viewModel.openGuide()

        ToolButtonFocusFrame {}
    }

    ToolButton {
        id: filterButton

        objectName: "channelsFilterButton"
        Accessible.name: root.viewModel.filterLabel
        ToolTip.visible: hovered && !filterMenu.visible
        ToolTip.text: root.viewModel.filterLabel
        ToolTip.delay: 600
        contentItem: SymbolIcon {
            implicitWidth: 24
            implicitHeight: 24
            name: root.viewModel.filterSymbol
            color: filterButton.Material.foreground
        }
        onClicked: filterMenu.popup(filterButton, 0, filterButton.height)

        ToolButtonFocusFrame {}

        AppMenu {
            id: filterMenu

            objectName: "channelsFilterMenu"

            Repeater {
                model: root.viewModel.filterOptions

                ChoiceMenuItem {
                    id: option

                    required property var modelData

                    objectName: "channelsFilter_" + modelData.rawValue
                    text: modelData.title
                    chosen: root.viewModel.channelType !== null
                            && root.viewModel.channelType.rawValue === modelData.rawValue
                    contentItem: Row {
                        leftPadding: option.checkable ? option.indicator.width + option.spacing : 0
                        spacing: 12

                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            name: option.modelData.symbol
                            color: option.Material.foreground
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: option.modelData.title
                            textFormat: Text.PlainText
                        }
                    }
                    onTriggered: root.viewModel.chooseFilter(modelData.rawValue)
                }
            }
        }
    }
}
