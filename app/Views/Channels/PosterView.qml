import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The placeholder poster: a grey card shaped like a poster (the "PosterPlaceholder" picture's
// proportions) with a symbol and a title of at most three lines. Its width comes from its user.
Item {
    id: root

    required property string imageName
    required property string title
    readonly property bool dark: Material.theme === Material.Dark

    implicitWidth: 150
    implicitHeight: sizer.implicitWidth > 0 ? width * sizer.implicitHeight / sizer.implicitWidth : width * 1.5

    // Laid out unseen: it only gives the card its proportions.
    Image {
        id: sizer

        source: "image://taloven/PosterPlaceholder"
        opacity: 0
        width: 0
        height: 0
    }

    Rectangle {
        objectName: "posterCard"
        anchors.fill: parent
        radius: 4
        color: root.dark ? "#555555" : "#aaaaaa"

        ColumnLayout {
            anchors.centerIn: parent
            width: parent.width
            spacing: 8

            SymbolIcon {
                objectName: "posterSymbol"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                name: root.imageName
                color: root.dark ? "white" : "black"
            }
            Label {
                objectName: "posterTitle"
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                text: root.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
    }
}
