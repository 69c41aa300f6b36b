import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The app's one window; its content is the root view.
AppWindow {
    id: window

    width: 1100
    height: 720
    // Narrow windows show the playlists' columns one at a time; the screens' bars and the forms'
    // sheets need this much.
    minimumWidth: 480
    minimumHeight: 480
    visible: true
    title: "Taloven"

    HomeView {
        anchors.fill: parent
    }
}
