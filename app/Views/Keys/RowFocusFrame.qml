import QtQuick
import Taloven

// The focus mark of a list's current row, or of the current cell of a row of cells, while the list
// has the keys (its ListKeys). Put it inside the row, naming the list's delegate:
// `RowFocusFrame { listRow: rowArea }`; a cell adds whether it is the row's current one (`current`).
FocusFrame {
    // The list's delegate that holds the mark.
    required property Item listRow
    property bool current: true

    anchors.margins: 0
    radius: 4
    shown: current && listRow.ListView.isCurrentItem && (listRow.ListView.view?.activeFocus ?? false)
}
