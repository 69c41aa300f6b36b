#include "../ScreenshotScene.hpp"

namespace {

// The settings screen's four rows.
const ScreenshotScene settings{"settings-view", {480, 520}, R"qml(
import QtQuick
import Taloven

SettingsView {
    readonly property bool ready: viewModel.menuItems.length === 4
}
)qml"};
const ScreenshotRegistration settingsView{settings};
// The list's keys: the next row.
const ScreenshotRegistration settingsKeys{
    withKeys(settings, "settings-view-keyboard", "readonly property var keys: [Qt.Key_Down]")};

// The help form pushed from the settings, filled in.
const ScreenshotRegistration help{{"settings-help-form", {480, 640}, R"qml(
import QtQuick
import Taloven

SettingsView {
    id: view
    readonly property bool ready: stack.depth === 2
    Component.onCompleted: activate(3)
}
)qml"}};

// The help form after a request failed: what the user wrote stays, with the failure.
const ScreenshotRegistration failedHelp{{"open-issue-failed", {480, 640}, R"qml(
import QtQuick
import Taloven

OpenIssueView {
    readonly property bool ready: true
    appVersion: "1.0.1"
    failure: qsTr("Your request could not be sent. Please try again.")
}
)qml"}};

// The news bulletin as the root view presents it, with Done.
const ScreenshotRegistration bulletin{{"news-bulletin", {480, 640}, R"qml(
import QtQuick
import Taloven

OnBoardingView {
    readonly property bool ready: true
    withDone: true
}
)qml"}};

// The "Thank you!" alert with a request's id.
const ScreenshotScene thanks{"settings-thank-you", {420, 360}, R"qml(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

Pane {
    readonly property bool ready: dialog.opened

    AlertDialog {
        id: dialog
        title: qsTr("Thank you!")
        message: qsTr("Your request with ID %1 has been sent. We will get back to you ASAP.").arg("10010")
        acceptText: qsTr("Ok")
        background: Rectangle {
            color: dialog.Material.dialogColor
            radius: 4
        }
        Component.onCompleted: open()
    }
}
)qml"};
const ScreenshotRegistration thanksView{thanks};
// The alert opens on its button; a key shows where the keys are.
const ScreenshotRegistration thanksKeys{
    withKeys(thanks, "settings-thank-you-keyboard", "readonly property var keys: [Qt.Key_Tab]")};

// The share dialog and the share result of the playlists screen.
const ScreenshotRegistration share{{"playlist-share-password", {420, 360}, R"qml(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

Pane {
    readonly property bool ready: dialog.opened

    AlertDialog {
        id: dialog
        title: qsTr("Share via code and password")
        message: qsTr("Create a new password for this share")
        withTextField: true
        fieldPlaceholder: qsTr("Your Password")
        acceptText: qsTr("Ok")
        rejectText: qsTr("Cancel")
        background: Rectangle {
            color: dialog.Material.dialogColor
            radius: 4
        }
        Component.onCompleted: open()
    }
}
)qml"}};

const ScreenshotRegistration shareResult{{"playlist-share-result", {420, 360}, R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Pane {
    readonly property bool ready: dialog.opened

    ShareResultDialog {
        id: dialog
        message: "Your playlist Home has been shared.\nUse the code 7KQ2-M9 and your password to retrieve it"
        Component.onCompleted: open()
    }
}
)qml"}};

} // namespace
