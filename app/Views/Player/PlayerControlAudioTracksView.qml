import QtQuick
import Taloven

// Empty place in the control overlay, filled by the player's track, renderer and zapping parts.
// The overlay decides when it shows; this view reads what it needs from the overlay's view-model.
Item {
    required property PlayerControlViewModel viewModel
}
