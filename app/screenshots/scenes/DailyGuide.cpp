/*
 * Registers the daily programme guide of four demo channels and a keyboard variant that presses
 * Down in its grid.
 */
#include "../ScreenshotScene.hpp"

namespace {

// `ready` needs both loading done and the 800 ms timer, which also scrolls to now. The picture is
// taken only after that scroll, 200 ms later.
const ScreenshotScene dailyGuide{"daily-channel-programme-guide", {1000, 640}, R"qml(
import QtQuick
import Taloven
import TalovenDemo

DailyChannelProgrammeGuideView {
    id: guide
    property bool ready: !viewModel.isLoading && readyTimer.done
    sectionName: "News"
    channels: ["Channel One", "News 24", "Sport Extra", "Refused Logo"].map(name => Demo.channel(name))
    Timer { id: readyTimer; property bool done: false; interval: 800; running: true; onTriggered: { done = true; guide.viewModel.scrollToNow() } }
}
)qml"};
// Kept apart from the keyboard scene, which withKeys derives from the same value.
const ScreenshotRegistration dailyGuideView{dailyGuide};
// The grid's keys: the programme below the current one.
const ScreenshotRegistration dailyGuideKeys{withKeys(dailyGuide, "daily-channel-programme-guide-keyboard",
                                                     "readonly property var keys: [Qt.Key_Down]")};

} // namespace
