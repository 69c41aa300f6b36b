import QtQuick
import QtQuick.Controls.Material
import Taloven

// The tile of one film: its poster, looked up by the film's name, or the placeholder card with the
// "film" symbol and the name; a lock mark in the bottom trailing corner of a locked film. Clipped to
// rounded corners; its width comes from its user.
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
            fetcher: VodPosterFetcher {}

            PosterView {
                id: placeholder

                width: parent.width
                anchors.centerIn: parent
                visible: !poster.hasImage
                imageName: "film"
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
