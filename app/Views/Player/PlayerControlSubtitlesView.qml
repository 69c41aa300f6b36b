import QtQuick
import Taloven

// The subtitle menu of the overlay.
PlayerTrackMenuButton {
    required property PlayerControlViewModel viewModel

    player: viewModel.player
    kind: PlayerTrackMenu.Subtitles
}
