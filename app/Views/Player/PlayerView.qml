import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The full-screen player of one channel: the video, the casting banner and the control overlay,
// always in the dark scheme. A tap anywhere shows or hides the controls.
Rectangle {
    id: root

    required property var channel
    // The root view's own player sees the environment's default, which never changes.
    property bool hearsModalCloser: true
    readonly property PlayerViewModel viewModel: playerModel
    signal closeRequested

    color: "black"
    Material.theme: Material.Dark
    focus: true
    Component.onCompleted: forceActiveFocus()

    PlayerViewModel {
        id: playerModel
        objectName: "playerViewModel"
        channel: root.channel
        modalCloser: root.hearsModalCloser ? AppEnvironment.modalCloser : false
        rendererDiscoverer: rendererDiscoverer
        onDismissRequested: root.closeRequested()
        // Hidden controls are disabled and lose the focus; the keys stay with the player.
        onShouldHideControlsChanged: {
            if (shouldHideControls)
                root.forceActiveFocus();
        }
    }

    // Starts discovering network renderers as the screen is made; stops when it goes.
    RendererDiscoverer {
        id: rendererDiscoverer
        objectName: "rendererDiscoverer"
    }

    StreamPlayerView {
        id: video
        objectName: "video"
        anchors.fill: parent
        proxy: playerModel.proxy
        source: playerModel.initialAddress
    }

    // The pointer hides with the controls, as in any video player.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        hoverEnabled: false
        cursorShape: playerModel.shouldHideControls ? Qt.BlankCursor : Qt.ArrowCursor
    }

    // While the controls show, the overlay's background takes the taps.
    TapHandler {
        enabled: playerModel.shouldHideControls
        onTapped: playerModel.toggleControls()
    }

    Column {
        anchors.centerIn: parent
        visible: playerModel.showsCastingBanner

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            // Drawn only while the banner shows.
            source: playerModel.showsCastingBanner ? "image://taloven/Chromecast?color=#ffffff" : ""
        }
        Label {
            objectName: "castingBanner"
            width: root.width
            leftPadding: 30
            rightPadding: 30
            text: playerModel.castingBannerText
            textFormat: Text.PlainText
            font.pixelSize: 22
            color: "white"
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
    }

    PlayerControlView {
        id: controls
        objectName: "playerControls"
        anchors.fill: parent
        player: playerModel
        opacity: playerModel.shouldHideControls ? 0 : 1
        enabled: !playerModel.shouldHideControls
        onTapped: playerModel.toggleControls()

        Behavior on opacity {
            NumberAnimation {
                easing.type: Easing.InOutQuad
                duration: 250
            }
        }
    }

    Keys.onPressed: event => {
        switch (event.key) {
        // The keys that work the controls bring hidden ones back, as a tap does; they then do
        // what they do (Tab goes to the first control).
        case Qt.Key_Tab:
        case Qt.Key_Backtab:
        case Qt.Key_Up:
        case Qt.Key_Down:
        case Qt.Key_Return:
        case Qt.Key_Enter:
            if (playerModel.shouldHideControls)
                playerModel.toggleControls();
            return
        case Qt.Key_Space:
            controls.viewModel.togglePlayPause()
            break
        case Qt.Key_Left:
            controls.viewModel.jumpBackward()
            break
        case Qt.Key_Right:
            controls.viewModel.jumpForward()
            break
        case Qt.Key_Escape:
            controls.viewModel.close()
            break
        case Qt.Key_F:
            if (Window.window)
                Window.window.visibility = Window.window.visibility === Window.FullScreen ? Window.Windowed
                                                                                        : Window.FullScreen
            break
        default:
            return
        }
        event.accepted = true
    }
}
