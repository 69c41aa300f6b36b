import QtQuick
import Taloven

// A picture whose address comes from data, drawn scaled to fit. Never give such an address to an
// Image: this loads it through the image pipeline with its checks. Children may show a placeholder
// from `hasImage`, `failed` and `isLoading`.
Item {
    id: root

    property string source
    property alias radius: view.radius
    property alias fills: view.fills
    readonly property alias image: model.image
    readonly property alias hasImage: model.hasImage
    readonly property alias failed: model.failed
    readonly property alias isLoading: model.isLoading

    implicitWidth: view.implicitWidth
    implicitHeight: view.implicitHeight

    RemotePictureModel {
        id: model

        source: root.source
    }
    PictureView {
        id: view

        anchors.fill: parent
        image: model.image
    }
}
