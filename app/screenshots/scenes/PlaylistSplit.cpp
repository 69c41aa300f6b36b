#include "../ScreenshotScene.hpp"

namespace {

// The Playlists tab: the demo playlist and its "World News" section chosen, once with the three
// columns side by side and once on a narrow window, where the section's channels stand alone.
const char* chosen = R"qml(
import QtQuick
import Taloven
import TalovenDemo

PlaylistSplitView {
    id: view

    property bool ready: view.viewModel.hasSelectedSection && view.viewModel.hasSelectedPlaylist

    // The sidebar chooses only among the rows it has read.
    Timer {
        interval: 50
        repeat: true
        running: !view.viewModel.hasSelectedPlaylist
        onTriggered: view.viewModel.sidebar.selectRow(Demo.playlistId("Demo"))
    }
    Connections {
        target: view.viewModel

        function onHasSelectedPlaylistChanged() {
            view.viewModel.selectedSection = Demo.section("World News");
        }
    }
}
)qml";

const ScreenshotRegistration wide{{"playlist-split-view-wide", {1100, 640}, chosen}};
const ScreenshotRegistration narrow{{"playlist-split-view-narrow", {420, 640}, chosen}};

const ScreenshotRegistration empty{{"playlist-split-view-start", {1100, 640}, R"qml(
import QtQuick
import Taloven

PlaylistSplitView {}
)qml"}};

} // namespace
