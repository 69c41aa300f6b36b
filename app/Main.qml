import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The app's one window; its content is the root view.
ApplicationWindow {
    id: window

    width: 1100
    height: 720
    visible: true
    title: "Taloven"
    Material.theme: Material.System

    HomeView {
        anchors.fill: parent
    }
}
