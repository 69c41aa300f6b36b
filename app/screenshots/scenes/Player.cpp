#include "../ScreenshotScene.hpp"

namespace {

// The demo streams do not exist, so the player shows its error state: black video, the play
// symbol, the channel's name and the live badge.
const ScreenshotScene player{"player", {800, 450}, R"qml(
import QtQuick
import Taloven
import TalovenDemo

PlayerView {
    readonly property bool ready: viewModel.hasState

    channel: Demo.channel("Channel One")
}
)qml"};
const ScreenshotRegistration playerView{player};
// Tab from the player, which holds the keys as it does in its cover: through the close and back
// buttons to play.
const ScreenshotRegistration playerKeys{withKeys(player, "player-keyboard", R"qml(
objectName: "playerScene"
readonly property string keyFocus: "playerScene"
readonly property var keys: [Qt.Key_Tab, Qt.Key_Tab, Qt.Key_Tab]
)qml")};

} // namespace
