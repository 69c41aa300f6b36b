import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// The full-screen player of one channel: the video, the casting banner and the control overlay,
// always in the dark scheme. A tap anywhere shows or hides the controls.
Rectangle {
    id: root

    required property var channel
    signal closeRequested

    color: "black"
    Material.theme: Material.Dark
    focus: true
    Component.onCompleted: forceActiveFocus()

    PlayerViewModel {
        id: viewModel
        objectName: "playerViewModel"
        channel: root.channel
        modalCloser: AppEnvironment.modalCloser
        onDismissRequested: root.closeRequested()
    }

    // The video surface goes here (first layer).
    Item {
        id: videoLayer
        anchors.fill: parent
    }

    // While the controls show, the overlay's background takes the taps.
    TapHandler {
        enabled: viewModel.shouldHideControls
        onTapped: viewModel.toggleControls()
    }

    Column {
        anchors.centerIn: parent
        visible: viewModel.showsCastingBanner

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "image://taloven/Chromecast?color=#ffffff"
        }
        Label {
            objectName: "castingBanner"
            width: root.width
            leftPadding: 30
            rightPadding: 30
            text: viewModel.castingBannerText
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
        player: viewModel
        opacity: viewModel.shouldHideControls ? 0 : 1
        enabled: !viewModel.shouldHideControls
        onTapped: viewModel.toggleControls()

        Behavior on opacity {
            NumberAnimation {
                easing.type: Easing.InOutQuad
                duration: 250
            }
        }
    }

    Keys.onPressed: event => {
        switch (event.key) {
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
