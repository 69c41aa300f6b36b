/*
 * Registers one screenshot scene with a three-column grid of poster cards, 150 wide each and
 * aligned to the top. It holds three films, two series and a plain poster. The films include a
 * locked one and one whose title is long enough to be cut.
 */
#include "../ScreenshotScene.hpp"

namespace {

// The trailing Item takes the spare height, so the two rows of posters stay at the top of the pane
// instead of spreading down it.
const ScreenshotRegistration posters{{"posters", {520, 760}, R"qml(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taloven
import TalovenDemo

Pane {
    GridLayout {
        anchors.fill: parent
        columns: 3
        columnSpacing: 8
        rowSpacing: 8
        VodChannelPosterView { Layout.preferredWidth: 150; Layout.alignment: Qt.AlignTop; channel: Demo.channel("Copper Meridian") }
        VodChannelPosterView { Layout.preferredWidth: 150; Layout.alignment: Qt.AlignTop; channel: Demo.channel("Locked Film") }
        VodChannelPosterView {
            Layout.preferredWidth: 150; Layout.alignment: Qt.AlignTop
            channel: Demo.channel("Unknown Film With A Title So Long That The Card Has To Cut It After Three Lines")
        }
        TvSeriePosterView { Layout.preferredWidth: 150; Layout.alignment: Qt.AlignTop; channel: Demo.channel("Hollow Tide") }
        TvSeriePosterView { Layout.preferredWidth: 150; Layout.alignment: Qt.AlignTop; channel: Demo.channel("Unknown Series") }
        PosterView { Layout.preferredWidth: 150; Layout.alignment: Qt.AlignTop; imageName: "film"; title: "<b>Plain</b> title" }
        Item { Layout.fillHeight: true }
    }
}
)qml"}};

} // namespace
