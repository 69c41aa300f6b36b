import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven
import "../Player"

// The root view: four tabs, opening on Playlists, the three channel tabs each with a stack of its
// own. Each page keeps its state while the tabs exist. Above them the root player and the "Locked
// content" alert, which the deep link presents and its modal closer never closes.
Page {
    id: root

    readonly property alias viewModel: viewModel

    HomeViewModel {
        id: viewModel

        channelsStore: AppEnvironment.channelsStore
        authStore: AppEnvironment.authStore
        presenter: PlayerPresenter
        onShowChannelIsLockedAlertChanged: {
            if (showChannelIsLockedAlert)
                lockedAlert.open();
        }
    }

    // What the pages and their presentations see as the modal closer is this view's own state.
    Binding {
        target: AppEnvironment
        property: "modalCloser"
        value: viewModel.modalCloser
    }

    Connections {
        target: OpenedUrls

        function onOpened(url) {
            viewModel.handleOpenUrl(url);
        }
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

                FocusFrame {
                    anchors.margins: 2
                    shown: tabButton.visualFocus
                }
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

    // The desktop's tab keys: Ctrl+Tab and Ctrl+Shift+Tab (or Ctrl+Page Down and Up) step through
    // the tabs, Ctrl+1 to Ctrl+4 choose one; the keyboard focus goes into the tab chosen.
    function chooseTab(index) {
        const count = tabBar.count;
        tabBar.setCurrentIndex(((index % count) + count) % count);
        focusTab(Qt.TabFocusReason);
        // A control of the tab that had the keys already, given them without the keyboard, keeps
        // them: chosen by the keys now, it shows its mark.
        const focused = root.Window.activeFocusItem;
        if (focused && focused.focusReason !== undefined)
            focused.focusReason = Qt.TabFocusReason;
    }
    // The keys go into the tab shown, as on a desktop window's first control, not to the tab bar.
    function focusTab(reason) {
        const page = pageRepeater.itemAt(tabBar.currentIndex);
        if (page)
            page.forceActiveFocus(reason);
    }

    Shortcut {
        sequences: ["Ctrl+Tab", "Ctrl+PgDown"]
        onActivated: root.chooseTab(tabBar.currentIndex + 1)
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Backtab", "Ctrl+Shift+Tab", "Ctrl+PgUp"]
        onActivated: root.chooseTab(tabBar.currentIndex - 1)
    }
    Repeater {
        model: viewModel.tabs

        Item {
            required property int index

            Shortcut {
                sequence: "Ctrl+" + (index + 1)
                onActivated: root.chooseTab(index)
            }
        }
    }

    StackLayout {
        id: pages

        objectName: "homePages"
        anchors.fill: parent
        currentIndex: tabBar.currentIndex

        Repeater {
            id: pageRepeater

            model: viewModel.tabs

            // The Playlists tab shows the playlist browser directly; the others a stack of their own.
            Loader {
                required property var modelData
                readonly property string title: modelData.title

                objectName: "homePage_" + modelData.title
                sourceComponent: [playlistsPage, favouritesPage, recentsPage, searchPage][modelData.item]

                Component {
                    id: playlistsPage

                    PlaylistSplitView {}
                }
                Component {
                    id: favouritesPage

                    StackView {
                        objectName: "favouritesStack"
                        focus: true
                        initialItem: FavouriteChannelsView {
                            objectName: "favouriteChannelsView"
                        }
                    }
                }
                Component {
                    id: recentsPage

                    StackView {
                        objectName: "recentsStack"
                        focus: true
                        initialItem: RecentChannelsView {
                            objectName: "recentChannelsView"
                        }
                    }
                }
                Component {
                    id: searchPage

                    StackView {
                        objectName: "searchStack"
                        focus: true
                        initialItem: SearchChannelsView {
                            objectName: "searchChannelsView"
                        }
                    }
                }
            }
        }
    }

    // The full-screen player, above the tabs and everything else in the window.
    PlayerCover {}

    AlertDialog {
        id: lockedAlert

        objectName: "homeLockedContentAlert"
        title: viewModel.lockedAlertTitle
        message: viewModel.lockedAlertMessage
        onClosed: viewModel.showChannelIsLockedAlert = false
    }

    // The news bulletin, once for every app version, with its own Done button.
    Sheet {
        id: bulletinSheet

        objectName: "bulletinSheet"
        // The root view's own presentation: a link's modal closer never closes it.
        closesOnModalCloser: false
        sourceComponent: OnBoardingView {
            withDone: true
        }
        onClosed: root.focusTab(Qt.OtherFocusReason)
    }
    Component.onCompleted: {
        focusTab(Qt.OtherFocusReason);
        if (AppEnvironment.homeStore && AppEnvironment.homeStore.shouldShowOnBoarding())
            bulletinSheet.open();
    }
}
