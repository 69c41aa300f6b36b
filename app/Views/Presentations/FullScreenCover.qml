import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// A full-screen cover: one presented screen over the whole window, made from `sourceComponent` each
// time the cover opens and destroyed when it closes. It closes only when asked: the screen's signal
// `dismissRequested()`, close(), or a change of the environment's modal closer.
Popup {
    id: root

    property Component sourceComponent
    readonly property Item item: loader.item
    property bool closesOnModalCloser: true

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    dim: false
    focus: true
    padding: 0
    closePolicy: Popup.NoAutoClose

    background: Rectangle {
        color: root.Material.backgroundColor
    }
    // The control that opened the presentation has the focus again once it has closed.
    readonly property FocusReturn focusReturn: FocusReturn {}

    onAboutToShow: focusReturn.remember(parent ? parent.Window.window : null)
    onClosed: focusReturn.restore()

    contentItem: Loader {
        id: loader

        active: root.visible
        sourceComponent: root.sourceComponent
        focus: true
    }

    Connections {
        target: loader.item
        ignoreUnknownSignals: true

        function onDismissRequested() {
            root.close();
        }
    }
    Connections {
        target: AppEnvironment
        enabled: root.closesOnModalCloser && root.visible

        function onModalCloserChanged() {
            root.close();
        }
    }
}
