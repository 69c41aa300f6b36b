/*
 * Registers four screenshot scenes of presented UI: an alert, a confirmation dialog, a context
 * menu and a sheet. Each one opens itself from Component.onCompleted. None defines a ready
 * property.
 */
#include "../ScreenshotScene.hpp"

namespace {

// The alert carries a secret text field with a placeholder, so the capture shows both buttons and
// a masked input.
const ScreenshotRegistration alert{{"alert", {420, 420}, R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Pane {
    AlertDialog {
        title: qsTr("Share playlist")
        message: qsTr("Choose a password for the share code.")
        rejectText: qsTr("Cancel")
        acceptText: qsTr("Share")
        withTextField: true
        fieldPlaceholder: qsTr("Password")
        fieldIsSecret: true
        Component.onCompleted: open()
    }
}
)qml"}};

// Two actions are given, only the first marked destructive, so the two action styles appear side
// by side.
const ScreenshotRegistration confirmation{{"confirmation-dialog", {420, 420}, R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Pane {
    ConfirmationDialog {
        title: qsTr("Delete playlist?")
        message: qsTr("Its sections and channels are removed too.")
        Action { text: qsTr("Delete"); property bool destructive: true }
        Action { text: qsTr("Reload") }
        Component.onCompleted: open()
    }
}
)qml"}};

// The menu is opened at point (120, 40) of the area, over the live channel row it wraps.
const ScreenshotRegistration contextMenu{{"context-menu", {420, 300}, R"qml(
import QtQuick
import QtQuick.Controls
import Taloven
import TalovenDemo

Pane {
    ContextMenuArea {
        id: area
        width: parent.width
        LiveChannelListItemView { width: parent.width; channel: Demo.channel("Channel One"); withProgrammes: true }
        menu: AppMenu {
            MenuItem { text: qsTr("Favourite") }
            MenuItem { text: qsTr("Lock") }
        }
        Component.onCompleted: openAt(120, 40)
    }
}
)qml"}};

// The sheet's content is a Page with its own toolbar title, filled by a search-unavailable view
// for "sports".
const ScreenshotRegistration sheet{{"sheet", {480, 560}, R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Pane {
    Sheet {
        sourceComponent: Page {
            title: qsTr("Add playlist")
            header: ToolBar { Label { anchors.centerIn: parent; text: qsTr("Add playlist") } }
            SearchUnavailableView { anchors.fill: parent; searchText: "sports" }
        }
        Component.onCompleted: open()
    }
}
)qml"}};

} // namespace
