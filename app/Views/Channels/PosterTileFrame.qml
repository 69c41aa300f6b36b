import QtQuick
import QtQuick.Controls.Material
import Taloven

// What the film and series tiles share: their content (a picture drawn with corners of radius 4, or
// the placeholder card) with the "lock" mark inset in the bottom trailing corner when `locked`.
Item {
    id: root

    property bool locked: false
    default property alias content: body.data

    Item {
        id: body

        anchors.fill: parent
    }

    SymbolIcon {
        objectName: "posterLock"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        width: 20
        height: 20
        visible: root.locked
        name: "lock"
        color: root.Material.foreground
    }
}
