import QtQuick
import Taloven
import "../Presentations"

// The player as a full-screen cover above the tabs: open while PlayerPresenter presents a channel,
// with a fresh PlayerView for every presentation.
FullScreenCover {
    id: cover

    // The player stops playback itself before it asks to close on the modal closer.
    closesOnModalCloser: false
    sourceComponent: Loader {
        id: playerLoader

        active: PlayerPresenter.isPresenting
        focus: true
        sourceComponent: PlayerView {
            objectName: "playerView"
            width: cover.width
            height: cover.height
            channel: PlayerPresenter.channel
            hearsModalCloser: PlayerPresenter.hearsModalCloser
            onCloseRequested: PlayerPresenter.dismiss()
        }

        Connections {
            target: PlayerPresenter

            // Another channel: another player.
            function onPresentationChanged() {
                playerLoader.active = false;
                playerLoader.active = Qt.binding(() => PlayerPresenter.isPresenting);
            }
        }
    }
    onClosed: PlayerPresenter.dismiss()

    Connections {
        target: PlayerPresenter

        function onPresentationChanged() {
            if (PlayerPresenter.isPresenting)
                cover.open();
            else
                cover.close();
        }
    }
}
