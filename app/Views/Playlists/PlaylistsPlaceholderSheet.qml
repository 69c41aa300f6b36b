import QtQuick
import QtQuick.Controls
import Taloven

// Stands in for a sheet whose screen is not part of the app yet: a title and a way to close.
Dialog {
    id: sheet

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(Overlay.overlay ? Overlay.overlay.width - 32 : 420, 420)
    height: 240
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    standardButtons: Dialog.Close

    Connections {
        target: AppEnvironment
        function onModalCloserChanged() {
            sheet.close();
        }
    }
}
