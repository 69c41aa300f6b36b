import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One row of the zapping strip: the channel's name, the whole row taking the tap.
RowLayout {
    required property var entry

    spacing: 12

    Label {
        Layout.fillWidth: true
        text: entry.name
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
}
