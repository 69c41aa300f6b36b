import QtQuick
import QtQuick.Controls.Material
import Taloven

// The tile of one series episode: the series' poster, looked up by name, season and episode, or
// the placeholder card with the "film.stack" symbol and the name; a lock mark in the bottom trailing
// corner of a locked channel. Clipped to rounded corners; its width comes from its user.
Item {
    id: root

    required property var channel

    implicitWidth: 150
    implicitHeight: poster.hasImage ? picture.paintedHeight : placeholder.implicitHeight

    ChannelFacts {
        id: facts

        channel: root.channel
    }

    PosterTileFrame {
        anchors.fill: parent
        locked: facts.isLocked

        ChannelImage {
            id: poster

            anchors.fill: parent
            channel: root.channel
            fetcher: TvSeriePosterFetcher {}

            PosterView {
                id: placeholder

                width: parent.width
                anchors.centerIn: parent
                visible: !poster.hasImage
                imageName: "film.stack"
                title: facts.name
            }
            PictureView {
                id: picture

                readonly property real paintedHeight: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0

                anchors.fill: parent
                visible: poster.hasImage
                image: poster.image
                radius: 4
            }
        }
    }
}
