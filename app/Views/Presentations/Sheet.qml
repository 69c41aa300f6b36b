import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// A sheet: a modal card over the window that holds one presented screen. The screen is made from
// `sourceComponent` each time the sheet opens and destroyed when it closes, so every presentation
// starts afresh. The screen asks to be closed with a signal `dismissRequested()`; Escape and every
// change of the environment's modal closer close the sheet too. A screen that only shows content,
// with no control of its own to leave it, also goes away on a press outside the card (the desktop's
// swipe down); a form keeps what was typed through a stray click and is left by Cancel or Escape.
Popup {
    id: root

    property Component sourceComponent
    readonly property Item item: loader.item
    property bool closesOnModalCloser: true
    property bool closesOnPressOutside: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 640) : 640
    height: parent ? Math.min(parent.height - 48, 820) : 820
    modal: true
    Overlay.modal: ModalDim {
        theme: root.Material.theme
    }
    focus: true
    padding: 0
    closePolicy: closesOnPressOutside ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.CloseOnEscape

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
