import QtQuick
import QtQuick.Controls.Material
import Qt5Compat.GraphicalEffects
import Taloven

// Behind a detail screen: its backdrop picture, blurred and filling the screen, fading into the
// screen's colour towards the bottom and the leading edge.
Item {
    id: root

    property string source
    readonly property color screenColor: Material.theme === Material.Dark ? "black" : "white"

    RemotePicture {
        id: picture

        objectName: "backdrop"
        anchors.fill: parent
        source: root.source
        fills: true
        visible: hasImage
        layer.enabled: hasImage
        layer.effect: FastBlur {
            radius: 16
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "transparent"
            }
            GradientStop {
                position: 1
                color: root.screenColor
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: root.screenColor
            }
            GradientStop {
                position: 0.5
                color: "transparent"
            }
        }
    }
}
