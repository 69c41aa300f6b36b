/*
 * Registers two scenes over a daily guide of four demo channels in the "News" section. The
 * JavaScript function upcoming is substituted into both QML sources at %1 with QString::arg, so it
 * becomes a function of each root object. It scans the guide's rows in order and returns the
 * selection of the first cell whose x lies past the guide's nowX line. If no row has such a cell,
 * it returns undefined. For example, if row 0 has cells at x 100 and 400 and nowX is 250, it
 * returns the selection of the cell at 400.
 */
#include "../ScreenshotScene.hpp"

namespace {

// The details of the first programme still to come (the first row that has one), over the guide,
// and the reminder's editor opened from them.
const char* const upcoming = R"js(
    function upcoming(guide) {
        for (let row = 0; row < guide.channels.length; ++row) {
            const cells = guide.viewModel.cells(row);
            for (let i = 0; i < cells.length; ++i) {
                if (cells[i].x > guide.viewModel.nowX) {
                    return cells[i].selection;
                }
            }
        }
        return undefined;
    }
)js";

// 800 ms after loading, the timer selects the upcoming programme, which opens its details over the
// guide. readyTimer then gives it 600 ms more before ready. ready is set even when upcoming finds
// nothing, and then the guide is shown without any selection.
const ScreenshotRegistration programmeDetails{{"programme-details",
                                               {1000, 640},
                                               QString(R"qml(
import QtQuick
import Taloven
import TalovenDemo

DailyChannelProgrammeGuideView {
    id: guide
    property bool ready: false
    sectionName: "News"
    channels: ["Channel One", "News 24", "Sport Extra", "Refused Logo"].map(name => Demo.channel(name))
    %1
    Timer {
        interval: 800; running: true
        onTriggered: {
            const next = upcoming(guide);
            if (next !== undefined) {
                guide.select(next);
            }
            readyTimer.start();
        }
    }
    Timer { id: readyTimer; interval: 600; onTriggered: guide.ready = true }
}
)qml")
                                                   .arg(upcoming)}};

// The guide is hidden but still loaded, so upcoming can read its cells. The found selection
// becomes the detail view's decorator, and tryAddReminder is then called to open the reminder
// editor. The timing matches the details scene: 800 ms, then 600 ms before ready.
const ScreenshotRegistration eventEditor{{"event-editor",
                                          {1000, 640},
                                          QString(R"qml(
import QtQuick
import Taloven
import TalovenDemo

Item {
    id: scene
    property bool ready: false
    %1
    DailyChannelProgrammeGuideView {
        id: guide
        anchors.fill: parent
        visible: false
        sectionName: "News"
        channels: ["Channel One", "News 24", "Sport Extra", "Refused Logo"].map(name => Demo.channel(name))
    }
    ProgrammeDetailView {
        id: details
        anchors.fill: parent
    }
    Timer {
        interval: 800; running: true
        onTriggered: {
            const next = upcoming(guide);
            if (next !== undefined) {
                details.decorator = next;
                details.viewModel.tryAddReminder();
            }
            readyTimer.start();
        }
    }
    Timer { id: readyTimer; interval: 600; onTriggered: scene.ready = true }
}
)qml")
                                              .arg(upcoming)}};

} // namespace
