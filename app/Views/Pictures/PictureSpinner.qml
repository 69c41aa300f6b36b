import QtQuick
import QtQuick.Controls

// The indeterminate progress indicator of a picture that is loading, centred in its frame.
BusyIndicator {
    anchors.centerIn: parent
    width: Math.min(parent.width, 40)
    height: width
    running: visible
}
