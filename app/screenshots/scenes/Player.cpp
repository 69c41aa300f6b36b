#include "../ScreenshotScene.hpp"

namespace {

// The demo streams do not exist, so the player shows its error state: black video, the play
// symbol, the channel's name and the live badge.
const ScreenshotRegistration player{{"player", {800, 450}, R"qml(
import QtQuick
import Taloven
import TalovenDemo

PlayerView {
    readonly property bool ready: viewModel.hasState

    channel: Demo.channel("Channel One")
}
)qml"}};

} // namespace
