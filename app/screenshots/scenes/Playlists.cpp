/*
 * Registers screenshots of the playlists screen, its row states, its add menu, the three
 * add-playlist forms and the delete confirmation. Scenes that have key variants are kept as
 * ScreenshotScene values. Each value has a plain registration, and withKeys derives further
 * registrations from it, each with its own name and extra QML properties that list the keys to
 * press. The other scenes register their QML directly. A scene's ready property states when it has
 * settled: loaded data, an opened dialog or a timer.
 */
#include "../ScreenshotScene.hpp"

namespace {

// The playlists screen over the demo database: its playlist with the channel count.
const ScreenshotScene playlists{"playlists-view", {420, 560}, R"qml(
import QtQuick
import Taloven

PlaylistsView {
    readonly property bool ready: viewModel.playlists.count > 0 && !viewModel.isLoading
}
)qml"};
// Registers the playlists scene unchanged. The key variants below reuse the same source and differ
// only in name and keys.
const ScreenshotRegistration list{playlists};

// Its keys: the list's next row, and back from the list to the bar's gear and plus.
const ScreenshotRegistration rowKeys{
    withKeys(playlists, "playlists-view-keyboard", "readonly property var keys: [Qt.Key_Down]")};
// One Backtab from the list's starting focus reaches the gear.
const ScreenshotRegistration settingsKeys{withKeys(playlists, "playlists-settings-button-keyboard",
                                                   "readonly property var keys: [Qt.Key_Backtab]")};
// Two Backtabs go one stop further back than the gear scene, to the plus.
const ScreenshotRegistration addKeys{
    withKeys(playlists, "playlists-add-button-keyboard",
             "readonly property var keys: [Qt.Key_Backtab, Qt.Key_Backtab]")};

// The row in each kind of state: channel count, processing (locked), error, a long name.
const ScreenshotRegistration rows{{"playlist-rows", {420, 300}, R"qml(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taloven

Pane {
    readonly property bool ready: true
    padding: 16

    ColumnLayout {
        anchors.fill: parent
        spacing: 20

        PlaylistListItemView {
            Layout.fillWidth: true
            name: "Home"; statusLine: "1 channel"; isLocked: false; isProcessing: false
        }
        PlaylistListItemView {
            Layout.fillWidth: true
            name: "Sports"; statusLine: "Downloading"; isLocked: true; isProcessing: true
        }
        PlaylistListItemView {
            Layout.fillWidth: true
            name: "<b>Broken</b>"; statusLine: "Error"; isLocked: false; isProcessing: false
        }
        PlaylistListItemView {
            Layout.fillWidth: true
            name: "A playlist with a very long name that does not fit on one line of the list"
            statusLine: "200000 channels"; isLocked: true; isProcessing: false
        }
        Item { Layout.fillHeight: true }
    }
}
)qml"}};

// The add menu opened from a sidebar-wide playlists screen (the split browser's ~300 px): every label
// whole.
const ScreenshotRegistration addMenu{{"playlists-add-menu", {560, 360}, R"qml(
import QtQuick
import Taloven

Item {
    id: scene

    property bool ready: false

    function find(item, name) {
        if (item.objectName === name)
            return item;
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name);
            if (found)
                return found;
        }
        return null;
    }

    PlaylistsView {
        id: view

        width: 300
        height: parent.height
    }
    Timer {
        interval: 300
        running: true
        onTriggered: {
            scene.find(view, "addPlaylistMenuButton").clicked();
            settled.start();
        }
    }
    // The menu's opening transition ends.
    Timer {
        id: settled

        interval: 500
        onTriggered: scene.ready = true
    }
}
)qml"}};

// This scene defines no ready property of its own. Its plain and keyboard registrations all share
// this source.
const ScreenshotScene byAddress{"add-playlist-by-url", {480, 300}, R"qml(
import QtQuick
import Taloven

AddPlaylistByURLView {
}
)qml"};
// Registers the form as it opens, with focus in the name field.
const ScreenshotRegistration byAddressView{byAddress};
// The form opens in its name field: Tab goes on to the address, Shift+Tab back to Done.
const ScreenshotRegistration fieldKeys{
    withKeys(byAddress, "add-playlist-by-url-field-keyboard", "readonly property var keys: [Qt.Key_Tab]")};
// A single Backtab from the name field wraps back to Done.
const ScreenshotRegistration doneKeys{
    withKeys(byAddress, "add-playlist-by-url-done-keyboard", "readonly property var keys: [Qt.Key_Backtab]")};

// Registers the add-by-code form with its default state and the size {480, 340}.
const ScreenshotRegistration byCode{{"add-playlist-by-code", {480, 340}, R"qml(
import QtQuick
import Taloven

AddPlaylistByCodeView {}
)qml"}};

// Registers the Xtream Codes form, which is given the tallest size of the three add forms.
const ScreenshotRegistration byPanel{{"add-playlist-by-xtream-codes", {480, 400}, R"qml(
import QtQuick
import Taloven

AddPlaylistByXtreamCodesView {}
)qml"}};

// The dialog opens in Component.onCompleted, and ready follows dialog.opened, so the capture waits
// until the dialog is shown. The background is replaced by a rectangle in the Material dialog
// colour with a radius of 4. The single action carries a destructive property for the dialog to
// read.
const ScreenshotRegistration deletion{{"playlists-delete-confirmation", {420, 360}, R"qml(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

Pane {
    readonly property bool ready: dialog.opened

    ConfirmationDialog {
        id: dialog
        title: qsTr("Are you sure?")
        message: qsTr("You cannot undo this action")
        background: Rectangle {
            color: dialog.Material.dialogColor
            radius: 4
        }
        Component.onCompleted: open()

        Action {
            property bool destructive: true
            text: qsTr("Delete playlist?")
        }
    }
}
)qml"}};

} // namespace
