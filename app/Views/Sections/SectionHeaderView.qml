import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A pinned group header: its text upper-cased in the caption size and the secondary colour, 8 above
// and below, on a translucent bar.
Pane {
    id: header

    required property string text

    topPadding: 8
    bottomPadding: 8
    leftPadding: 16
    rightPadding: 16
    background: Rectangle {
        color: header.Material.backgroundColor
        opacity: 0.92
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
