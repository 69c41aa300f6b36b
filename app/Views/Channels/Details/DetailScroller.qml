import QtQuick

// A flickable of a detail screen that scrolls the control taking the keyboard focus into view, so
// that Tab and the arrow keys never move the focus out of sight.
Flickable {
    id: root

    // Room kept beside a control scrolled into view.
    property real focusMargin: 16

    function isInside(item) {
        for (let at = item; at; at = at.parent) {
            if (at === root.contentItem) {
                return true;
            }
        }
        return false;
    }

    function scrollIntoView(item) {
        if (!item || !isInside(item)) {
            return;
        }
        const area = item.mapToItem(root.contentItem, 0, 0, item.width, item.height);
        if (root.contentHeight > root.height) {
            if (area.y < root.contentY) {
                root.contentY = Math.max(0, area.y - root.focusMargin);
            } else if (area.y + area.height > root.contentY + root.height) {
                root.contentY = Math.min(root.contentHeight - root.height,
                                         area.y + area.height - root.height + root.focusMargin);
            }
        }
        if (root.contentWidth > root.width) {
            if (area.x < root.contentX) {
                root.contentX = Math.max(0, area.x - root.focusMargin);
            } else if (area.x + area.width > root.contentX + root.width) {
                root.contentX = Math.min(root.contentWidth - root.width,
                                         area.x + area.width - root.width + root.focusMargin);
            }
        }
    }

    Connections {
        target: root.Window.window

        function onActiveFocusItemChanged() {
            root.scrollIntoView(root.Window.activeFocusItem);
        }
    }
}
