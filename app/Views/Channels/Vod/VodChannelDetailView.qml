import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The screen of one film over its blurred backdrop: title, information lines, overview, the button
// row (play, favourite, IMDb, trailer, gallery), the credits and films of the same section. Play and
// favourite go to the presenter through `actionRequested`; a recommended film asks to be opened
// through `openChannel`. It loads each time it is shown.
Page {
    id: root

    required property var channel
    readonly property alias viewModel: viewModel

    signal actionRequested(var channel, string action)
    signal openChannel(var channel)
    signal backRequested

    // The presenter's stored channel after a favourite.
    function favouriteStored(channel) {
        viewModel.favouriteStored(channel);
    }

    objectName: "vodChannelDetailView"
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

    VodChannelDetailViewModel {
        id: viewModel

        store: AppEnvironment.movieInfoStore
        recommendationEngine: AppEnvironment.recommStore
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

        DetailContent {
            id: scroller

            objectName: "detailContent"
            contentWidth: width
            contentHeight: column.implicitHeight + 32
            clip: true
            ScrollBar.vertical: ScrollBar {}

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
                DetailButtonRow {
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16

                    DetailButton {
                        objectName: "playButton"
                        symbol: "play.fill"
                        symbolSize: 18
                        Accessible.name: qsTr("Play")
                        onClicked: viewModel.play()
                    }
                    DetailButton {
                        objectName: "favouriteButton"
                        symbol: viewModel.isFavourite ? "star.slash.fill" : "star.fill"
                        Accessible.name: viewModel.isFavourite ? qsTr("Remove from favourites") : qsTr("Add to favourites")
                        onClicked: viewModel.favourite()
                    }
                    DetailButton {
                        objectName: "imdbButton"
                        visible: viewModel.showsImdb
                        Accessible.name: qsTr("IMDb page")
                        onClicked: viewModel.openImdb()
                        // The IMDb mark fitted into a 30 × 30 frame.
                        contentItem: Item {
                            implicitWidth: 30
                            implicitHeight: 30

                            Rectangle {
                                anchors.centerIn: parent
                                width: 30
                                height: 16
                                radius: 3
                                color: "#f5c518"

                                Label {
                                    anchors.centerIn: parent
                                    text: "IMDb"
                                    color: "black"
                                    font.pixelSize: 10
                                    font.bold: true
                                }
                            }
                        }
                    }
                    DetailButton {
                        objectName: "trailerButton"
                        visible: viewModel.showsTrailer
                        symbol: "movieclapper"
                        Accessible.name: qsTr("Trailer")
                        onClicked: viewModel.openTrailer()
                    }
                    DetailButton {
                        objectName: "galleryButton"
                        visible: viewModel.showsGallery
                        symbol: "photo.on.rectangle"
                        symbolSize: 18
                        Accessible.name: qsTr("Gallery")
                        onClicked: gallery.open()
                    }
                }
                CreditsView {
                    objectName: "credits"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    visible: viewModel.hasCredits
                    credits: viewModel.credits
                }
                Loader {
                    Layout.fillWidth: true
                    active: viewModel.hasMovieInfo
                    sourceComponent: recommendations
                }
            }
        }
    }

    Component {
        id: recommendations

        // One Tab stop: the poster chosen last takes it, and the arrows move along the posters.
        Column {
            id: section

            readonly property int columns: Math.max(1, Math.floor((width - 32 + 8) / (150 + 8)))
            readonly property real cellWidth: (width - 32 - (columns - 1) * 8) / columns
            property int currentPoster: 0

            objectName: "recommendations"
            spacing: 8
            Component.onCompleted: viewModel.reloadRecommendations()

            Label {
                x: 16
                topPadding: 16
                text: qsTr("Recommended")
                font.pixelSize: 17
                font.bold: true
            }
            Flow {
                x: 16
                width: section.width - 32
                spacing: 8

                // The arrows move the focus through the grid, a row up or down or a cell aside.
                Keys.onPressed: event => posterKeys.pressed(event)

                ListKeys {
                    id: posterKeys

                    view: section
                    columns: section.columns
                    cells: () => {
                        const cells = [];
                        for (let i = 0; i < posters.count; ++i)
                            cells.push(posters.itemAt(i));
                        return cells;
                    }
                }

                Repeater {
                    id: posters

                    model: viewModel.recommendedMovies

                    // Drawn unchanged; only keyboard focus is marked, as in the channel list.
                    ItemDelegate {
                        id: cell

                        required property var modelData
                        required property int index

                        objectName: "recommendedPoster"
                        width: section.cellWidth
                        padding: 0
                        verticalPadding: 0
                        focusPolicy: index === Math.min(section.currentPoster, posters.count - 1) ? Qt.StrongFocus
                                                                                                 : Qt.ClickFocus
                        Accessible.name: facts.name
                        background: Item {}
                        onActiveFocusChanged: {
                            if (activeFocus) {
                                section.currentPoster = index;
                            }
                        }
                        contentItem: VodChannelPosterView {
                            width: cell.width
                            channel: cell.modelData
                        }
                        onClicked: root.openChannel(cell.modelData)

                        ChannelFacts {
                            id: facts

                            channel: cell.modelData
                        }
                        FocusFrame {
                            objectName: "recommendedPosterFocusFrame"
                            radius: 6
                            shown: cell.visualFocus
                        }
                    }
                }
            }
        }
    }
}
