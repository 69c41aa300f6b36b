import QtQuick
import Taloven

// The scrolling content of a film's or a series' screen. It holds the keys when the screen shows: Up
// and Down scroll it, Tab goes on to the first control.
DetailScroller {
    id: root

    Keys.onUpPressed: root.flick(0, 800)
    Keys.onDownPressed: root.flick(0, -800)

    // Where the keys are when the screen shows. It hands Tab on itself: an item outside the Tab chain
    // would leave it to the window, which starts the chain over from its first control.
    Item {
        id: keyStart

        objectName: "keyStart"
        focus: true
        Keys.onPressed: event => event.accepted = KeyboardNavigation.handOnTab(keyStart, event.key, event.modifiers)
    }
}
