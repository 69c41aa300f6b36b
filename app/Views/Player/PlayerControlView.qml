import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The control overlay: close button, information row with the live badge, menus and zapping
// button, the scrubber group for seekable films and episodes, the transport row centred over all,
// and the zapping strip at the leading edge.
Item {
    id: root

    required property PlayerViewModel player
    readonly property PlayerControlViewModel viewModel: controlModel
    signal tapped

    PlayerControlViewModel {
        id: controlModel
        objectName: "playerControlViewModel"
        player: root.player
    }

    // Loading, now playing, resume, the save on close and zapping's new media.
    PlayerInformationModel {
        objectName: "playerInformationModel"
        control: controlModel
    }

    Component.onCompleted: controlModel.appear()
    Component.onDestruction: controlModel.disappear()

    // Whether one of the overlay's controls has the keys.
    function controlHasKeys() {
        const focused = Window.activeFocusItem;
        for (let item = focused ? focused.parent : null; item; item = item.parent) {
            if (item === root)
                return true;
        }
        return false;
    }

    // The background: a tap on it (not on a control) hides the controls.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)

        TapHandler {
            onTapped: root.tapped()
        }
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.margins: 16

        // The controls stand in the order in which Tab reaches them, that of the screen: the close
        // button at the top, the transport row in the middle, the information row and the scrubber at
        // the bottom, and last the zapping strip that the information row's button opens.
        RowLayout {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 16

            PlayerSymbolButton {
                objectName: "closeButton"
                symbol: "xmark"
                // Under the open zapping strip it is out of sight, and out of use: no stop then.
                enabled: !root.player.showingZappingChannels
                onClicked: controlModel.close()
            }
            Item {
                Layout.fillWidth: true
            }
        }

        // The transport row, centred; transparent (still in place) while the zapping strip shows.
        Row {
            objectName: "transportRow"
            anchors.centerIn: parent
            // Over the information row, as it is drawn.
            z: 1
            opacity: root.player.showingZappingChannels ? 0 : 1
            // Transparent, it takes no clicks: they reach the background.
            enabled: !root.player.showingZappingChannels

            Behavior on opacity {
                NumberAnimation { duration: 300 }
            }

            PlayerSymbolButton {
                objectName: "backButton"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "gobackward.10"
                onClicked: controlModel.jumpBackward()
            }
            Item {
                width: 90
                height: 1
            }
            PlayerSymbolButton {
                objectName: "playPauseButton"
                anchors.verticalCenter: parent.verticalCenter
                size: 44
                symbol: controlModel.playPauseSymbol
                transitionsSymbol: true
                onClicked: controlModel.togglePlayPause()
            }
            Item {
                width: 90
                height: 1
            }
            PlayerSymbolButton {
                objectName: "forwardButton"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "goforward.10"
                onClicked: controlModel.jumpForward()
            }
        }

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: 8

            RowLayout {
                id: informationRow
                objectName: "informationRow"
                Layout.fillWidth: true

                // The lines are as wide as their text up to the room the controls leave, and
                // elide past it; the spacer takes what is left.
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    Layout.maximumWidth: implicitWidth
                    spacing: 0

                    Label {
                        objectName: "informationTitle"
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: controlModel.informationTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Label {
                        objectName: "informationCaption"
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: controlModel.informationCaption
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 12
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                Row {
                    objectName: "liveBadge"
                    visible: controlModel.showsLiveBadge
                    spacing: 8

                    SymbolIcon {
                        id: liveDot
                        objectName: "liveDot"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        name: "circle.fill"
                        color: "red"

                        // One pulse on each change of the value; a pulse cut short by the
                        // next starts again from where it was, and always ends opaque.
                        readonly property bool pulsing: controlModel.pulsingLiveIndicator
                        onPulsingChanged: pulse.restart()

                        SequentialAnimation {
                            id: pulse
                            objectName: "liveDotPulse"
                            NumberAnimation {
                                target: liveDot
                                property: "opacity"
                                to: 0.3
                                duration: 400
                                easing.type: Easing.InOutSine
                            }
                            NumberAnimation {
                                target: liveDot
                                property: "opacity"
                                to: 1
                                duration: 400
                                easing.type: Easing.InOutSine
                            }
                        }
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Live")
                        font.pixelSize: 12
                    }
                }
                PlayerControlRenderersView {
                    visible: controlModel.showsRenderersMenu
                    viewModel: controlModel
                }
                PlayerControlAudioTracksView {
                    visible: controlModel.showsAudioTracksMenu
                    viewModel: controlModel
                }
                PlayerControlSubtitlesView {
                    visible: controlModel.showsSubtitlesMenu
                    viewModel: controlModel
                }
                PlayerSymbolButton {
                    id: zappingButton

                    objectName: "zappingButton"
                    visible: controlModel.showsZappingButton
                    symbol: "list.bullet"
                    scale: controlModel.zappingButtonScale
                    onHoveredChanged: controlModel.handleZappingButtonHover(hovered)
                    onClicked: controlModel.toggleZappingChannels()

                    Behavior on scale {
                        NumberAnimation { duration: 200 }
                    }
                }
            }

            // The scrubber group: seekable films and episodes with a snapshot.
            ColumnLayout {
                objectName: "scrubberGroup"
                Layout.fillWidth: true
                visible: controlModel.showsScrubber

                PlayerControlScrubberView {
                    id: scrubber
                    objectName: "scrubber"
                    Layout.fillWidth: true
                    ticks: controlModel.ticks
                    totalTicks: controlModel.totalTicks
                    position: controlModel.position
                    onScrubbing: milliseconds => controlModel.scrub(milliseconds)

                    // The keys come here when the overlay asks for it (it came on screen, the
                    // zapping strip closed) and when the bar comes on screen while asked for, unless
                    // they are on another control by then; never again with each report of the
                    // playing film, so that they stay where Tab puts them. Hidden (live channels),
                    // it takes no keys: they stay with the player, whose first Tab goes to the close
                    // button.
                    readonly property bool asked: controlModel.focusesScrubber
                    readonly property bool shown: controlModel.showsScrubber
                    onAskedChanged: {
                        if (asked && shown)
                            focus = true;
                    }
                    onShownChanged: {
                        if (asked && shown && !root.controlHasKeys())
                            focus = true;
                    }
                }
                RowLayout {
                    Layout.fillWidth: true

                    Label {
                        objectName: "elapsedText"
                        text: controlModel.elapsedText
                        font.pixelSize: 12
                        opacity: 0.7
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    Label {
                        objectName: "remainingText"
                        text: controlModel.remainingText
                        font.pixelSize: 12
                        opacity: 0.7
                    }
                }
            }
        }

        // The zapping layer: the strip at the leading edge while it shows. It comes in from the
        // leading edge with a spring and goes out the same way while fading.
        PlayerZappingView {
            id: zappingStrip
            objectName: "zappingStrip"

            readonly property bool showing: root.player.showingZappingChannels

            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 320
            x: showing ? 0 : -width - content.anchors.margins
            opacity: showing ? 1 : 0
            visible: showing || x > -width - content.anchors.margins
            viewModel: controlModel
            focus: controlModel.focusesZapping
            // Over the transport row, which it leaves in place.
            z: 2
            // Left from the keyboard, the strip hands the focus back to the button that opened it.
            onClosedByKeyboard: zappingButton.forceActiveFocus(Qt.TabFocusReason)

            Behavior on x {
                NumberAnimation {
                    duration: 500
                    easing.type: Easing.OutBack
                    easing.overshoot: 1.2
                }
            }
            Behavior on opacity {
                enabled: !zappingStrip.showing
                NumberAnimation { duration: 500 }
            }
        }
    }
}
