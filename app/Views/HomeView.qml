import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven
import "Player"

// The root view: four tabs, opening on Playlists. Each page keeps its state while the tabs exist.
Page {
    id: root

    HomeViewModel {
        id: viewModel
    }

    footer: TabBar {
        id: tabBar
        objectName: "homeTabBar"

        Repeater {
            model: viewModel.tabs

            TabButton {
                id: tabButton

                required property var modelData

                objectName: "homeTab_" + modelData.title
                text: modelData.title
                contentItem: Column {
                    spacing: 2

                    SymbolIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 22
                        height: 22
                        name: tabButton.modelData.symbol
                        color: tabButton.checked ? tabButton.Material.accentColor : tabButton.Material.foreground
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: tabButton.modelData.title
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: tabButton.checked ? tabButton.Material.accentColor : tabButton.Material.foreground
                    }
                }
            }
        }
    }

    StackLayout {
        objectName: "homePages"
        anchors.fill: parent
        currentIndex: tabBar.currentIndex

        Repeater {
            model: viewModel.tabs

            // The Playlists tab shows the playlist browser; the other tabs come with their screens.
            Loader {
                required property var modelData
                readonly property string title: modelData.title

                objectName: "homePage_" + modelData.title
                sourceComponent: modelData.item === 0 ? playlistsPage : placeholderPage

                Component {
                    id: playlistsPage

                    PlaylistSplitView {}
                }
                Component {
                    id: placeholderPage

                    ContentUnavailableView {
                        title: modelData.title
                        symbol: modelData.symbol
                    }
                }
            }
        }
    }

    // The full-screen player, above the tabs and everything else in the window.
    PlayerCover {}
    // The news bulletin, once for every app version, with its own Done button.
    Sheet {
        id: bulletinSheet

        objectName: "bulletinSheet"
        sourceComponent: OnBoardingView {
            withDone: true
        }
    }
    Component.onCompleted: {
        if (AppEnvironment.homeStore && AppEnvironment.homeStore.shouldShowOnBoarding())
            bulletinSheet.open();
    }
}
