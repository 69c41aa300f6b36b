import QtQuick
import Taloven

// The audio-track menu of the overlay.
PlayerTrackMenuButton {
    required property PlayerControlViewModel viewModel

    objectName: "audioTracksMenu"
    player: viewModel.player
    kind: PlayerTrackMenu.Audio
}
