#include "../ScreenshotScene.hpp"

namespace {

// The player of a live channel with its zapping strip open: the channels of its section as live
// channel rows with their programmes.
const ScreenshotRegistration playerZapping{{"player-zapping", {800, 450}, R"qml(
import QtQuick
import Taloven
import TalovenDemo

PlayerView {
    readonly property bool ready: viewModel.hasState

    channel: Demo.channel("Channel One")
    Component.onCompleted: viewModel.showingZappingChannels = true
}
)qml"}};

} // namespace
