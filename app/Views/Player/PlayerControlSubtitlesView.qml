import QtQuick
import Taloven

// The subtitle menu of the overlay.
PlayerTrackMenuButton {
    required property PlayerControlViewModel viewModel

    objectName: "subtitlesMenu"
    player: viewModel.player
    kind: PlayerTrackMenu.Subtitles
}
