import QtQuick
import QtQuick.Controls
import Taloven

// The top bar of a pushed detail screen: Back, and the title when there is one.
ToolBar {
    id: root

    property string title

    signal backRequested

    ToolButton {
        id: back

        objectName: "backButton"
        Accessible.name: qsTr("Back")
        contentItem: Label {
            text: "‹"
            font.pixelSize: 28
            horizontalAlignment: Text.AlignHCenter
        }
        onClicked: root.backRequested()

        FocusFrame {
            anchors.margins: 0
            shown: back.visualFocus
        }
    }
    Label {
        objectName: "barTitle"
        anchors.centerIn: parent
        width: parent.width - 2 * back.width
        horizontalAlignment: Text.AlignHCenter
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.bold: true
    }
}
