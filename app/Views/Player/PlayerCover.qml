import QtQuick
import Taloven

// The full-screen cover of the player, above the tabs: a fresh PlayerView for every presentation
// of PlayerPresenter, none while nothing is presented.
Item {
    id: cover

    visible: PlayerPresenter.isPresenting

    Repeater {
        model: PlayerPresenter.isPresenting ? [PlayerPresenter.presentationId] : []

        PlayerView {
            width: cover.width
            height: cover.height
            channel: PlayerPresenter.channel
            onCloseRequested: PlayerPresenter.dismiss()
        }
    }
}
