// What a key asks of a list or a grid: the steps, acting on the current cell and its menu, each
// without modifiers but the keypad's; anything else goes on to what holds the list.
#include "app/Views/ListKey.hpp"

#include <QKeySequence>
#include <gtest/gtest.h>

namespace {

TEST(ListKey, EachKeyWithoutModifiersIsOneAction) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        ListKey::Action action;
    } cases[]{
        {Qt::Key_Up, Qt::NoModifier, ListKey::Up},
        {Qt::Key_Down, Qt::NoModifier, ListKey::Down},
        {Qt::Key_Left, Qt::NoModifier, ListKey::Left},
        {Qt::Key_Right, Qt::KeypadModifier, ListKey::Right},
        {Qt::Key_PageUp, Qt::NoModifier, ListKey::PageUp},
        {Qt::Key_PageDown, Qt::KeypadModifier, ListKey::PageDown},
        {Qt::Key_Home, Qt::NoModifier, ListKey::Home},
        {Qt::Key_End, Qt::NoModifier, ListKey::End},
        {Qt::Key_Return, Qt::NoModifier, ListKey::Activate},
        {Qt::Key_Enter, Qt::KeypadModifier, ListKey::Activate},
        {Qt::Key_Space, Qt::NoModifier, ListKey::Activate},
        {Qt::Key_Menu, Qt::NoModifier, ListKey::OpenMenu},
        {Qt::Key_F10, Qt::ShiftModifier, ListKey::OpenMenu},
        // With other modifiers a key is the window's or the control's (Ctrl+End, Shift+Down …).
        {Qt::Key_Down, Qt::ShiftModifier, ListKey::None},
        {Qt::Key_End, Qt::ControlModifier, ListKey::None},
        {Qt::Key_Right, Qt::AltModifier, ListKey::None},
        {Qt::Key_Return, Qt::ControlModifier, ListKey::None},
        {Qt::Key_Space, Qt::ShiftModifier, ListKey::None},
        {Qt::Key_Menu, Qt::ControlModifier, ListKey::None},
        {Qt::Key_F10, Qt::NoModifier, ListKey::None},
        {Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, ListKey::None},
        {Qt::Key_Tab, Qt::NoModifier, ListKey::None},
        {Qt::Key_Escape, Qt::NoModifier, ListKey::None},
        {Qt::Key_A, Qt::NoModifier, ListKey::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(int(c.modifiers) | c.key).toString().toStdString());
        EXPECT_EQ(ListKey::of(c.key, c.modifiers), c.action);
    }
}

TEST(ListKey, OnlyTheMovesAreSteps) {
    for (const auto action : {ListKey::Stay, ListKey::Up, ListKey::Down, ListKey::Left, ListKey::Right,
                              ListKey::PageUp, ListKey::PageDown, ListKey::Home, ListKey::End}) {
        EXPECT_TRUE(ListKey::isStep(action)) << action;
    }
    for (const auto action : {ListKey::None, ListKey::Activate, ListKey::OpenMenu}) {
        EXPECT_FALSE(ListKey::isStep(action)) << action;
    }
}

} // namespace
