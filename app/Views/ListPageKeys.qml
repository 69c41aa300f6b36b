import QtQuick

// Page Up and Page Down, Home and End for a list whose arrows move its current row: they move it by
// a screenful or to either end and scroll it into view. The list passes its keys on:
// `Keys.onPressed: event => pageKeys.pressed(event)`.
QtObject {
    required property ListView list

    function pressed(event) {
        if ((event.modifiers & ~Qt.KeypadModifier) !== Qt.NoModifier || list.count === 0) {
            return;
        }
        const rowHeight = list.currentItem ? Math.max(1, list.currentItem.height + list.spacing) : list.height;
        const page = Math.max(1, Math.floor(list.height / rowHeight));
        let index;
        switch (event.key) {
        case Qt.Key_PageUp:
            index = list.currentIndex - page;
            break;
        case Qt.Key_PageDown:
            index = list.currentIndex + page;
            break;
        case Qt.Key_Home:
            index = 0;
            break;
        case Qt.Key_End:
            index = list.count - 1;
            break;
        default:
            return;
        }
        list.currentIndex = Math.max(0, Math.min(index, list.count - 1));
        list.positionViewAtIndex(list.currentIndex, ListView.Contain);
        event.accepted = true;
    }
}
