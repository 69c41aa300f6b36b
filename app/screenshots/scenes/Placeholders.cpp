/*
 * Registers one screenshot scene that stacks the two empty-state views, a locked-content notice
 * and a search without results, both stretched to fill the column.
 */
#include "../ScreenshotScene.hpp"

namespace {

// The search text holds bold tags, so the capture shows how the view treats markup in a query.
const ScreenshotRegistration placeholders{{"placeholders", {480, 560}, R"qml(
import QtQuick
import QtQuick.Layouts
import Taloven

ColumnLayout {
    spacing: 0
    ContentUnavailableView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        symbol: "lock"
        title: qsTr("Locked content")
        description: qsTr("Authorize to access this content")
    }
    SearchUnavailableView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        searchText: "<b>news</b>"
    }
}
)qml"}};

} // namespace
