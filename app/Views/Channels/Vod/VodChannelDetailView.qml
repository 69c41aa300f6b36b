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
    StackView.onActivated: viewModel.load()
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
        sourceComponent: HorizontalGalleryView {
            items: viewModel.galleryItems
        }
    }

    Component {
        id: content

        Flickable {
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
                RowLayout {
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    spacing: 12

                    DetailButton {
                        objectName: "playButton"
                        symbol: "play.fill"
                        Accessible.name: qsTr("Play")
                        onClicked: viewModel.play()
                    }
                    DetailButton {
                        objectName: "favouriteButton"
                        symbol: viewModel.isFavourite ? "star.slash.fill" : "star.fill"
                        Accessible.name: viewModel.isFavourite ? qsTr("Remove from favourites") : qsTr("Add to favourites")
                        onClicked: viewModel.favourite()
                    }
                    RoundButton {
                        objectName: "imdbButton"
                        visible: viewModel.showsImdb
                        implicitWidth: 48
                        implicitHeight: 48
                        Accessible.name: qsTr("IMDb page")
                        onClicked: viewModel.openImdb()
                        contentItem: Item {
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

        Column {
            id: section

            readonly property int columns: Math.max(1, Math.floor((width - 32 + 8) / (150 + 8)))
            readonly property real cellWidth: (width - 32 - (columns - 1) * 8) / columns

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

                Repeater {
                    model: viewModel.recommendedMovies

                    VodChannelPosterView {
                        required property var modelData

                        objectName: "recommendedPoster"
                        width: section.cellWidth
                        channel: modelData

                        TapHandler {
                            onTapped: root.openChannel(parent.channel)
                        }
                    }
                }
            }
        }
    }
}
