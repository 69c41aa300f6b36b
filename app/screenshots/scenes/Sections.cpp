#include "../ScreenshotScene.hpp"

namespace {

// The sections of the demo playlist; and a locked playlist (opened by the demo's owner) without series.
const ScreenshotScene sections{"sections-view", {420, 520}, R"qml(
import QtQuick
import Taloven
import TalovenDemo

SectionsView {
    property bool ready: viewModel.overlay === SectionsViewModel.None
    playlist: Demo.playlist("Demo")
}
)qml"};
const ScreenshotRegistration sectionsView{sections};
// The list's keys: the next section.
const ScreenshotRegistration sectionKeys{
    withKeys(sections, "sections-view-keyboard", "readonly property var keys: [Qt.Key_Down]")};

const ScreenshotRegistration noSections{{"sections-view-empty-filter", {420, 520}, R"qml(
import QtQuick
import Taloven
import TalovenDemo

SectionsView {
    property bool ready: viewModel.overlay === SectionsViewModel.NoSections && viewModel.channelType === 2
    playlist: Demo.playlist("Family")
    channelType: 2
}
)qml"}};

} // namespace
