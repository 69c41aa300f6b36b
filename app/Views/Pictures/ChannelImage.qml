import QtQuick
import Taloven

// The one view of a channel's picture. Give it the channel and a fetcher; its children are the
// content, drawn from the picture's state: `image` with `hasImage`, `failed` (a failed download or
// an address on record as refused) and `isLoading`. With none of them the content shows nothing.
// The load runs each time the view is made (comes on screen), and again when it is given another
// channel (a reused delegate): it never shows the picture of a channel it no longer stands for.
Item {
    id: root

    required property var channel
    required property ChannelImageFetcher fetcher
    readonly property alias image: model.image
    readonly property alias hasImage: model.hasImage
    readonly property alias failed: model.failed
    readonly property alias isLoading: model.isLoading

    ChannelImageModel {
        id: model

        channel: root.channel
        fetcher: root.fetcher
        store: AppEnvironment.channelImageStore
    }

    Component.onCompleted: model.load()
}
