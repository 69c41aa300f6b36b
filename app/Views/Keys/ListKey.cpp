/*
 * Turns a key press into the ListKey action a list or grid acts on, and tells which actions move
 * the current cell. The keypad flag is dropped first, so keypad arrows and Enter count as plain
 * keys.
 */
#include "app/Views/Keys/ListKey.hpp"

namespace ListKey {

Action of(int key, Qt::KeyboardModifiers modifiers) {
    modifiers &= ~Qt::KeypadModifier;
    if (key == Qt::Key_F10) {
        // Example: Shift+F10 gives OpenMenu, while F10 alone or Ctrl+Shift+F10 gives None.
        return modifiers == Qt::ShiftModifier ? OpenMenu : None;
    }
    if (modifiers != Qt::NoModifier) {
        return None;
    }
    switch (key) {
    case Qt::Key_Up:
        return Up;
    case Qt::Key_Down:
        return Down;
    case Qt::Key_Left:
        return Left;
    case Qt::Key_Right:
        return Right;
    case Qt::Key_PageUp:
        return PageUp;
    case Qt::Key_PageDown:
        return PageDown;
    case Qt::Key_Home:
        return Home;
    case Qt::Key_End:
        return End;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return Activate;
    case Qt::Key_Menu:
        return OpenMenu;
    default:
        return None;
    }
}

bool isStep(Action action) {
    // Relies on the enum's order, where Stay through End are contiguous, so None, Activate and
    // OpenMenu fall outside.
    return action >= Stay && action <= End;
}

} // namespace ListKey
