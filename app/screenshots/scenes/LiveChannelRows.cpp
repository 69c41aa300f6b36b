/*
 * Registers two screenshot scenes of live channel rows, each an inline QML source with a name and
 * a size. The first lists five demo channels in item delegates, the last with a name long enough
 * to wrap. The second stacks three rows without programmes over a plain progress bar.
 */
#include "../ScreenshotScene.hpp"

namespace {

// The delegate's required modelData and index come from the string-list model. The row takes its
// width from the ListView, so each row spans the whole list.
const ScreenshotRegistration liveChannelRows{{"live-channel-rows", {420, 520}, R"qml(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taloven
import TalovenDemo

Pane {
    padding: 0
    ListView {
        anchors.fill: parent
        model: ["Channel One", "News 24", "Sport Extra", "Refused Logo",
                "A Channel Without Guide Data Whose Name Is Long Enough To Wrap Onto Lines"]
        delegate: ItemDelegate {
            required property string modelData
            required property int index
            width: ListView.view.width
            contentItem: LiveChannelListItemView {
                channel: Demo.channel(modelData)
                withProgrammes: index !== 4 || true
            }
        }
    }
}
)qml"}};

// Inside the Repeater, parent is the Column, so each row and the progress bar share the Column's
// width. The bar is filled to 0.4 of that width.
const ScreenshotRegistration guideColumn{{"live-channel-rows-without-programmes", {300, 300}, R"qml(
import QtQuick
import QtQuick.Controls
import Taloven
import TalovenDemo

Pane {
    Column {
        width: parent.width
        spacing: 8
        Repeater {
            model: ["Channel One", "News 24", "Sport Extra"]
            LiveChannelListItemView {
                required property string modelData
                width: parent.width
                channel: Demo.channel(modelData)
                withProgrammes: false
            }
        }
        PlainProgressViewStyle { width: parent.width; fraction: 0.4 }
    }
}
)qml"}};

} // namespace
