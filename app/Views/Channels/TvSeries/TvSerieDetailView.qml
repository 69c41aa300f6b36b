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
    StackView.onActivated: viewModel.load()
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
                ColumnLayout {
                    objectName: "seasons"
                    Layout.fillWidth: true
                    Layout.margins: 16
                    spacing: 12
                    visible: viewModel.showsSeasons

                    ToolButton {
                        id: seasonMenuButton

                        objectName: "seasonMenu"
                        Layout.bottomMargin: 8
                        text: viewModel.seasonLabel + "  ▾"
                        font.pixelSize: 12
                        opacity: 0.6
                        onClicked: seasonMenu.open()

                        Menu {
                            id: seasonMenu

                            y: seasonMenuButton.height

                            Repeater {
                                model: viewModel.seasonOptions

                                MenuItem {
                                    required property var modelData

                                    text: modelData.text
                                    checkable: true
                                    checked: modelData.season === viewModel.selectedSeason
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
                        model: viewModel.isLoadingNewEpisodes ? [] : viewModel.episodes

                        ItemDelegate {
                            id: row

                            required property var modelData

                            objectName: "episodeRow"
                            Layout.fillWidth: true
                            padding: 4
                            onClicked: viewModel.playEpisode(modelData.channel)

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
