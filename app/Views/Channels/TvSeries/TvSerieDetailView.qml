import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The screen of one series over its blurred backdrop: title, information lines, overview, the button
// row (favourite, gallery, trailer), the credits, and the season menu with the listed season's
// episodes; a tap on an episode asks the presenter to play it. It loads each time it is shown.
Page {
    id: root

    required property var channel
    readonly property alias viewModel: viewModel

    signal actionRequested(var channel, string action)
    signal backRequested

    function favouriteStored(channel) {
        viewModel.favouriteStored(channel);
    }

    objectName: "tvSerieDetailView"
    header: DetailHeader {
        title: viewModel.barTitle
        onBackRequested: root.backRequested()
    }
    focus: true
    // Escape goes back, as the back button does.
    Keys.onEscapePressed: root.backRequested()
    // The keys go to the screen once it is shown: Tab through its controls, arrows along its rows.
    StackView.onActivated: {
        viewModel.load();
        root.forceActiveFocus();
    }
    Component.onCompleted: {
        if (!root.StackView.view) {
            viewModel.load();
        }
    }

    TvSerieDetailViewModel {
        id: viewModel

        store: AppEnvironment.movieInfoStore
        channel: root.channel
        onActionRequested: (channel, action) => root.actionRequested(channel, action)
    }

    DetailBackdrop {
        anchors.fill: parent
        source: viewModel.backdropUrl
    }

    Loader {
        anchors.fill: parent
        active: !viewModel.isLoading
        focus: true
        sourceComponent: content
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: viewModel.isLoading
        visible: running
    }

    Sheet {
        id: gallery

        objectName: "gallerySheet"
        closesOnPressOutside: true
        sourceComponent: HorizontalGalleryView {
            items: viewModel.galleryItems
        }
    }

    Component {
        id: content

        DetailScroller {
            id: scroller

            objectName: "detailContent"
            contentWidth: width
            contentHeight: column.implicitHeight + 32
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Keys.onUpPressed: scroller.flick(0, 800)
            Keys.onDownPressed: scroller.flick(0, -800)

            // Holds the keys when the screen shows: Up and Down scroll, Tab goes on to the first
            // control. Tab is passed on by hand: an item outside the Tab chain would leave it to the
            // window, which starts the chain over from its first control.
            Item {
                id: keyStart

                function passFocus(forward) {
                    keyStart.nextItemInFocusChain(forward).forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
                }

                objectName: "keyStart"
                focus: true
                Keys.onTabPressed: event => keyStart.passFocus(!(event.modifiers & Qt.ShiftModifier))
                Keys.onBacktabPressed: keyStart.passFocus(false)
            }
            ColumnLayout {
                id: column

                width: scroller.width
                spacing: 8

                Label {
                    objectName: "detailTitle"
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    text: viewModel.name
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 28
                    font.bold: true
                }
                Repeater {
                    model: viewModel.infoLines

                    Label {
                        required property string modelData

                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        text: modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        opacity: 0.7
                    }
                }
                Label {
                    objectName: "overview"
                    Layout.fillWidth: true
                    Layout.margins: 16
                    text: viewModel.overview
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 15
                }
                // Every symbol at its natural size.
                DetailButtonRow {
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16

                    DetailButton {
                        objectName: "favouriteButton"
                        symbol: viewModel.isFavourite ? "star.slash.fill" : "star.fill"
                        Accessible.name: viewModel.isFavourite ? qsTr("Remove from favourites") : qsTr("Add to favourites")
                        onClicked: viewModel.favourite()
                    }
                    DetailButton {
                        objectName: "galleryButton"
                        visible: viewModel.showsGallery
                        symbol: "photo.on.rectangle"
                        Accessible.name: qsTr("Gallery")
                        onClicked: gallery.open()
                    }
                    DetailButton {
                        objectName: "trailerButton"
                        visible: viewModel.showsTrailer
                        symbol: "movieclapper"
                        Accessible.name: qsTr("Trailer")
                        onClicked: viewModel.openTrailer()
                    }
                }
                CreditsView {
                    objectName: "credits"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    visible: viewModel.hasCredits
                    credits: viewModel.credits
                }
                // The season menu and the episodes, which are one Tab stop: the episode chosen last.
                ColumnLayout {
                    id: seasons

                    property int currentEpisode: 0

                    // Up and Down move the focus between the season menu and the episodes.
                    function moveFocus(step) {
                        const stops = [seasonMenuButton];
                        for (let i = 0; i < episodeRows.count; ++i) {
                            stops.push(episodeRows.itemAt(i));
                        }
                        const at = stops.findIndex(stop => stop.activeFocus);
                        const next = at + step;
                        if (at < 0 || next < 0 || next >= stops.length) {
                            return false;
                        }
                        stops[next].forceActiveFocus(step > 0 ? Qt.TabFocusReason : Qt.BacktabFocusReason);
                        return true;
                    }

                    objectName: "seasons"
                    Layout.fillWidth: true
                    Layout.margins: 16
                    spacing: 12
                    visible: viewModel.showsSeasons

                    Keys.onUpPressed: event => event.accepted = seasons.moveFocus(-1)
                    Keys.onDownPressed: event => event.accepted = seasons.moveFocus(1)

                    ToolButton {
                        id: seasonMenuButton

                        objectName: "seasonMenu"
                        Layout.bottomMargin: 8
                        text: viewModel.seasonLabel + "  ▾"
                        font.pixelSize: 12
                        // The label dimmed, not the whole button: its focus mark stays clear.
                        Material.foreground: Qt.rgba(seasons.Material.foreground.r, seasons.Material.foreground.g,
                                                     seasons.Material.foreground.b, 0.6)
                        onClicked: seasonMenu.open()
                        Keys.onReturnPressed: seasonMenu.open()
                        Keys.onEnterPressed: seasonMenu.open()

                        FocusFrame {
                            objectName: "seasonMenuFocusFrame"
                            anchors.margins: 0
                            radius: 4
                            shown: seasonMenuButton.visualFocus
                        }

                        AppMenu {
                            id: seasonMenu

                            property real widestOption: 0

                            objectName: "seasonMenuList"
                            // Undimmed, unlike the button's label.
                            Material.foreground: seasons.Material.foreground
                            y: seasonMenuButton.height
                            // As wide as its widest option: the style's fixed width cuts the longer
                            // ones ("SEASON 2 (12 EPISODES)").
                            contentWidth: widestOption
                            onAboutToShow: {
                                let widest = 0;
                                for (let index = 0; index < count; ++index) {
                                    widest = Math.max(widest, itemAt(index).implicitWidth);
                                }
                                widestOption = widest;
                            }

                            Repeater {
                                model: viewModel.seasonOptions

                                ChoiceMenuItem {
                                    required property var modelData

                                    objectName: "seasonOption"
                                    text: modelData.text
                                    chosen: modelData.season === viewModel.selectedSeason
                                    onTriggered: viewModel.chooseSeason(modelData.season)
                                }
                            }
                        }
                    }
                    BusyIndicator {
                        objectName: "seasonLoadingIndicator"
                        Layout.alignment: Qt.AlignHCenter
                        running: viewModel.isLoadingNewEpisodes
                        visible: running
                    }
                    Repeater {
                        id: episodeRows

                        model: viewModel.isLoadingNewEpisodes ? [] : viewModel.episodes

                        ItemDelegate {
                            id: row

                            required property var modelData
                            required property int index

                            objectName: "episodeRow"
                            Layout.fillWidth: true
                            focusPolicy: index === Math.min(seasons.currentEpisode, episodeRows.count - 1)
                                         ? Qt.StrongFocus : Qt.ClickFocus
                            padding: 4
                            onActiveFocusChanged: {
                                if (activeFocus) {
                                    seasons.currentEpisode = index;
                                }
                            }
                            onClicked: viewModel.playEpisode(modelData.channel)
                            Keys.onReturnPressed: viewModel.playEpisode(modelData.channel)
                            Keys.onEnterPressed: viewModel.playEpisode(modelData.channel)

                            FocusFrame {
                                objectName: "episodeFocusFrame"
                                anchors.margins: 0
                                shown: row.visualFocus
                            }

                            contentItem: RowLayout {
                                spacing: 12

                                RemotePicture {
                                    Layout.preferredWidth: 100
                                    Layout.preferredHeight: 60
                                    Layout.alignment: Qt.AlignTop
                                    visible: row.modelData.hasInfo
                                    source: row.modelData.stillUrl
                                    fills: true
                                    radius: 8
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    Layout.alignment: Qt.AlignTop
                                    spacing: 4

                                    Label {
                                        objectName: "episodeTitle"
                                        Layout.fillWidth: true
                                        text: row.modelData.title
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        font.pixelSize: 15
                                        font.bold: true
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        visible: text.length > 0
                                        text: row.modelData.overview
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                        font.pixelSize: 13
                                        opacity: 0.8
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
