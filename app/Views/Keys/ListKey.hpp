#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What a key asks of a list or a grid that is one keyboard stop with a current row or cell
// (ListKeys.qml): a step of the current cell, acting on it, or opening its menu.
namespace ListKey {
Q_NAMESPACE
QML_ELEMENT

enum Action : int {
    None,
    // The steps. Stay keeps the current cell inside rows that changed under it; no key asks for it.
    // Left and Right are the cell before and after, Home and End the first and the last.
    Stay,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    // Return, Enter and Space: what a click on the current cell does.
    Activate,
    // The Menu key and Shift+F10: the current cell's context menu.
    OpenMenu,
};
Q_ENUM_NS(Action)

// The action of a key press. Keys count without modifiers (the keypad's aside), Shift+F10 with
// Shift alone.
Action of(int key, Qt::KeyboardModifiers modifiers);

bool isStep(Action action);

} // namespace ListKey
