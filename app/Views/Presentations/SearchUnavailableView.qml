import QtQuick
import Taloven

// The placeholder of a search without results, centred over the list: the magnifying glass, "No
// Results" (naming the searched text when there is one) and a hint.
ContentUnavailableView {
    id: root

    property string searchText

    symbol: "magnifyingglass"
    title: root.searchText.length > 0 ? qsTr("No Results for “%1”").arg(root.searchText) : qsTr("No Results")
    description: qsTr("Check the spelling or try a new search.")
}
