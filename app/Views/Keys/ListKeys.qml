import QtQuick
import Taloven

// The keys of a list or a grid that is one keyboard stop with a current row or cell:
// - the arrows, Page Up and Down, Home and End move the current cell and bring it into view;
// - Return, Enter and Space act on it as a click does (its `activate()`; a held key acts once);
// - the Menu key and Shift+F10 open its context menu at it (its `openAt(x, y)`, as ContextMenuArea's).
// Keys count without modifiers (the keypad's aside, ListKey). An arrow that would lead out of the
// list, a step that moves nothing and a key of no use here go on to what holds the view (the detail
// screens scroll then). The view hands its keys over: `Keys.onPressed: event => keys.pressed(event)`.
//
// What the steps move:
// - by default the rows of `view`, a ListView: its current index, the row then shown whole;
// - a grid that keeps its current cell itself: its `moves(step, pageRows)` moves it, shows it and
//   answers whether it moved; `current` is its current cell;
// - controls that take the keys themselves, one after the other: `cells()` gives them in order,
//   `columns` of them a row; the one with the keys is the current one and a step gives them on;
// - with `scrolls`, the view's text, which has no rows to choose: a line, a page, either end.
QtObject {
    id: keys

    // The list or grid; what holds the cells; the text that scrolls. A page is as much of it as shows.
    required property Item view
    // Rows that lie along the width: Left and Right step along them, Up and Down go on.
    property bool horizontal: view.orientation === ListView.Horizontal
    // Cells in rows of that many (a grid): Up and Down step by a row, Left and Right along the cells.
    property int columns: 1
    // The rows of a page; by default as many as the view shows of the current row.
    property int pageRows: 0
    // What Return acts on and whose menu the menu keys open, or a function that gives it; by default
    // the row that holds the keys, which is the list's current row unless a row was given them.
    property var current: null
    property var moves: null
    property var cells: null
    property bool scrolls: false

    function pressed(event) {
        const action = KeyboardNavigation.listKey(event.key, event.modifiers);
        if (action === ListKey.Activate) {
            const cell = keys.currentCell();
            if (!cell || typeof cell.activate !== "function")
                return;
            if (!event.isAutoRepeat)
                cell.activate();
            event.accepted = true;
        } else if (action === ListKey.OpenMenu) {
            const cell = keys.currentCell();
            if (!cell || typeof cell.openAt !== "function")
                return;
            cell.openAt(cell.width / 2, cell.height / 2);
            event.accepted = true;
        } else if (action !== ListKey.None) {
            event.accepted = keys.step(action);
        }
    }

    // Moves the current cell; answers whether it moved.
    function step(action) {
        if (keys.scrolls)
            return keys.scroll(action);
        if (keys.moves)
            return keys.moves(action, keys.page());
        if (keys.cells)
            return keys.stepCells(action);
        const to = keys.target(action, keys.view.currentIndex, keys.view.count);
        if (to < 0)
            return false;
        keys.view.currentIndex = to;
        keys.view.positionViewAtIndex(to, ListView.Contain);
        return true;
    }

    function currentCell() {
        if (keys.scrolls)
            return null;
        if (keys.cells)
            return keys.focusedCell();
        if (keys.current)
            return typeof keys.current === "function" ? keys.current() : keys.current;
        let row = keys.view.Window.activeFocusItem;
        while (row && row.parent !== keys.view.contentItem)
            row = row.parent;
        return row ?? keys.view.currentItem ?? null;
    }

    // Where the step leads from `at` among `count` cells; -1 when it leads nowhere. The arrows go one
    // cell (a row of a grid) and never past the ends; a page or Home and End go as far as the ends.
    function target(action, at, count) {
        const last = count - 1;
        const grid = keys.columns > 1;
        const row = keys.horizontal ? 1 : keys.columns;
        let to;
        switch (action) {
        case ListKey.Up:
        case ListKey.Down:
            if (keys.horizontal)
                return -1;
            to = at + (action === ListKey.Down ? row : -row);
            if (to < 0 || to > last)
                return -1;
            break;
        case ListKey.Left:
        case ListKey.Right:
            if (!keys.horizontal && !grid)
                return -1;
            to = at + (action === ListKey.Right ? 1 : -1);
            if (to < 0 || to > last)
                return -1;
            break;
        case ListKey.PageUp:
        case ListKey.PageDown:
            to = Math.max(0, Math.min(last, at + (action === ListKey.PageDown ? 1 : -1) * keys.page() * row));
            break;
        case ListKey.Home:
            to = 0;
            break;
        case ListKey.End:
            to = last;
            break;
        default:
            return -1;
        }
        return count > 0 && to !== at ? to : -1;
    }

    function page() {
        if (keys.pageRows > 0)
            return keys.pageRows;
        const cell = keys.view.currentItem ?? keys.currentCell();
        if (!cell || !cell.height)
            return 1;
        const shown = keys.horizontal ? keys.view.width / Math.max(1, cell.width) : keys.view.height / Math.max(1, cell.height);
        return Math.max(1, Math.floor(shown));
    }

    // The shown cells that can take the keys, and the one that has them.
    function shownCells() {
        return keys.cells().filter(cell => cell && cell.visible && cell.enabled);
    }
    function focusedCell() {
        return keys.shownCells().find(cell => cell.activeFocus) ?? null;
    }
    function stepCells(action) {
        const cells = keys.shownCells();
        const at = cells.findIndex(cell => cell.activeFocus);
        const to = at < 0 ? -1 : keys.target(action, at, cells.length);
        if (to < 0)
            return false;
        cells[to].forceActiveFocus(to > at ? Qt.TabFocusReason : Qt.BacktabFocusReason);
        return true;
    }

    // A line of 40, a page of the view's height less a line, or the whole text.
    function scroll(action) {
        const line = 40;
        const distance = {
            [ListKey.Up]: -line,
            [ListKey.Down]: line,
            [ListKey.PageUp]: line - keys.view.height,
            [ListKey.PageDown]: keys.view.height - line,
            [ListKey.Home]: -keys.view.contentHeight,
            [ListKey.End]: keys.view.contentHeight
        }[action];
        if (distance === undefined)
            return false;
        const top = keys.view.originY;
        const bottom = keys.view.originY + Math.max(0, keys.view.contentHeight - keys.view.height);
        const to = Math.max(top, Math.min(bottom, keys.view.contentY + distance));
        if (to === keys.view.contentY)
            return false;
        keys.view.contentY = to;
        return true;
    }
}
