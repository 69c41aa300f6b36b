import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A pinned group header: its text upper-cased in the caption size and the secondary colour, 8 above
// and below, on a bar of the page's colour. The bar is opaque: without the blur of a material, rows
// scrolled under a translucent one would show through it as a ghost of their text.
Pane {
    id: header

    required property string text

    topPadding: 8
    bottomPadding: 8
    leftPadding: 16
    rightPadding: 16
    background: Rectangle {
        color: header.Material.backgroundColor
    }

    Label {
        width: parent.width
        text: header.text
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.capitalization: Font.AllUppercase
        color: header.Material.hintTextColor
        elide: Text.ElideRight
    }
}
