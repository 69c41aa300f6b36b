import QtQuick
import QtQuick.Controls.Material

// The dim that a modal popup lays over the window behind it: `Overlay.modal: ModalDim { theme:
// root.Material.theme }`. In the light scheme it is the style's grey; in the dark scheme a dark
// veil, since the style's grey there lights a dark window up instead of dimming it.
Rectangle {
    // The scheme of the popup it dims.
    property int theme: Material.Light

    Material.theme: theme
    color: Material.theme === Material.Dark ? Qt.rgba(0, 0, 0, 0.6) : Material.backgroundDimColor

    Behavior on opacity {
        NumberAnimation { duration: 150 }
    }
}
