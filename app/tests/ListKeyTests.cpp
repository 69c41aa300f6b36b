// What a key asks of a list or a grid: the steps, acting on the current cell and its menu, each
// without modifiers but the keypad's; anything else goes on to what holds the list.
#include "app/Views/Keys/ListKey.hpp"
#include "support/QmlScene.hpp"

#include <QKeySequence>
#include <QTest>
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

namespace {

using testsupport::QmlScene;

// Twenty rows of 20 in a list 100 high (a page of five). What the list passes on reaches the item
// around it.
const char* rows = R"qml(
import QtQuick
import Taloven

Item {
    property var acted: []
    property var menus: []
    property int passedOn: 0

    width: 200
    height: 100
    // Keys other than the modifiers, which come as presses of their own.
    Keys.onPressed: event => passedOn += event.key < Qt.Key_Shift || event.key > Qt.Key_Alt ? 1 : 0

    ListView {
        id: list

        objectName: "list"
        width: 200
        height: 100
        model: 20
        focus: true
        keyNavigationEnabled: false
        Keys.onPressed: event => keys.pressed(event)

        ListKeys {
            id: keys

            view: list
        }

        delegate: Item {
            required property int index

            function activate() {
                parent.parent.parent.acted = parent.parent.parent.acted.concat([index]);
            }
            function openAt(x, y) {
                parent.parent.parent.menus = parent.parent.parent.menus.concat([index]);
            }

            width: 200
            height: 20
        }
    }
}
)qml";

struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Clicks the key in the scene's window; answers whether it went on past the list to the item around
// it (that item counts what reaches it in `passedOn`).
bool passesOn(QmlScene& scene, Press press) {
    const auto before = scene.root()->property("passedOn").toInt();
    QTest::keyClick(&scene.window(), press.key, press.modifiers);
    return scene.root()->property("passedOn").toInt() > before;
}

// The steps move the current row as far as the ends and show it; a step that moves nothing, and a
// key with a modifier, go on to what holds the list.
TEST(ListKeys, TheStepsMoveTheCurrentRowAndWhatMovesNothingGoesOn) {
    QmlScene scene;
    ASSERT_TRUE(scene.load(rows));
    auto* list = scene.find("list");
    list->forceActiveFocus(Qt::TabFocusReason);
    const struct {
        const char* name;
        Press press;
        int current;
        bool passedOn;
    } cases[]{
        {"Down", {Qt::Key_Down}, 1, false},
        {"Up", {Qt::Key_Up}, 0, false},
        {"Up at the top", {Qt::Key_Up}, 0, true},
        {"Page Down: a page of five rows", {Qt::Key_PageDown}, 5, false},
        {"Page Up", {Qt::Key_PageUp}, 0, false},
        {"End", {Qt::Key_End, Qt::KeypadModifier}, 19, false},
        {"Page Down at the end", {Qt::Key_PageDown}, 19, true},
        {"Down at the end", {Qt::Key_Down}, 19, true},
        {"Home", {Qt::Key_Home}, 0, false},
        {"Right along no row", {Qt::Key_Right}, 0, true},
        {"Shift+Down", {Qt::Key_Down, Qt::ShiftModifier}, 0, true},
        {"Ctrl+End", {Qt::Key_End, Qt::ControlModifier}, 0, true},
        {"Page Down from the middle", {Qt::Key_PageDown}, 5, false},
        {"Page Down short of the end", {Qt::Key_PageDown}, 10, false},
        {"End, then Page Up", {Qt::Key_End}, 19, false},
        {"Page Up", {Qt::Key_PageUp}, 14, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(passesOn(scene, c.press), c.passedOn);
        EXPECT_EQ(list->property("currentIndex").toInt(), c.current);
        ASSERT_TRUE(scene.renderFrame());
        const auto* row = list->property("currentItem").value<QQuickItem*>();
        const auto shown = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
        EXPECT_GE(shown.top(), 0);
        EXPECT_LE(shown.bottom(), list->height()) << "the current row shows whole";
    }
}

std::vector<int> numbers(const QVariant& list) {
    std::vector<int> found;
    for (const auto& value : list.toList()) {
        found.push_back(value.toInt());
    }
    return found;
}

// Return, Enter and Space act on the current row once however long they are held; the Menu key and
// Shift+F10 open its menu. With another modifier they are no press of the list's.
TEST(ListKeys, ReturnActsOnTheCurrentRowOnceAndTheMenuKeysOpenItsMenu) {
    QmlScene scene;
    ASSERT_TRUE(scene.load(rows));
    auto* list = scene.find("list");
    list->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&scene.window(), Qt::Key_Down);
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QTest::keyClick(&scene.window(), key);
    }
    QTest::keyClick(&scene.window(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(numbers(scene.root()->property("acted")), (std::vector<int>{1, 1, 1, 1}));

    // A held key: the first press and then the repeats.
    QTest::keyClick(&scene.window(), Qt::Key_Down);
    QTest::keyPress(&scene.window(), Qt::Key_Return);
    for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QCoreApplication::sendEvent(&scene.window(), &held);
    }
    QTest::keyRelease(&scene.window(), Qt::Key_Return);
    EXPECT_EQ(numbers(scene.root()->property("acted")), (std::vector<int>{1, 1, 1, 1, 2}));

    EXPECT_TRUE(passesOn(scene, {Qt::Key_Return, Qt::ControlModifier}));
    EXPECT_TRUE(passesOn(scene, {Qt::Key_Space, Qt::ShiftModifier}));
    EXPECT_EQ(numbers(scene.root()->property("acted")).size(), 5u) << "no press";

    QTest::keyClick(&scene.window(), Qt::Key_Menu);
    QTest::keyClick(&scene.window(), Qt::Key_Down);
    QTest::keyClick(&scene.window(), Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(&scene.window(), Qt::Key_F10);
    EXPECT_EQ(numbers(scene.root()->property("menus")), (std::vector<int>{2, 3}));
}

// Controls that take the keys themselves, in a grid of three columns: the arrows and Home and End
// give the keys on among the shown ones; what leads out of the grid goes on.
TEST(ListKeys, TheStepsGiveTheKeysOnAlongCellsThatTakeThemThemselves) {
    QmlScene scene;
    ASSERT_TRUE(scene.load(R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Item {
    property int passedOn: 0

    width: 300
    height: 200
    // Keys other than the modifiers, which come as presses of their own.
    Keys.onPressed: event => passedOn += event.key < Qt.Key_Shift || event.key > Qt.Key_Alt ? 1 : 0

    Grid {
        id: grid

        columns: 3
        Keys.onPressed: event => keys.pressed(event)

        ListKeys {
            id: keys

            view: grid
            columns: 3
            cells: () => [...Array(repeater.count).keys()].map(index => repeater.itemAt(index))
        }
        Repeater {
            id: repeater

            model: 7
            Button {
                required property int index

                objectName: "cell" + index
                text: index
            }
        }
    }
}
)qml"));
    const auto focused = [&] {
        return scene.window().activeFocusItem()->objectName().toStdString();
    };
    scene.find("cell0")->forceActiveFocus(Qt::TabFocusReason);
    const struct {
        Press press;
        std::string focus;
        bool passedOn;
    } cases[]{
        {{Qt::Key_Right}, "cell1", false}, {{Qt::Key_Down}, "cell4", false}, {{Qt::Key_Down}, "cell4", true},
        {{Qt::Key_End}, "cell6", false},   {{Qt::Key_Right}, "cell6", true}, {{Qt::Key_Up}, "cell3", false},
        {{Qt::Key_Left}, "cell2", false},  {{Qt::Key_Home}, "cell0", false}, {{Qt::Key_Up}, "cell0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.press.key).toString().toStdString() + " to " + c.focus);
        EXPECT_EQ(passesOn(scene, c.press), c.passedOn);
        EXPECT_EQ(focused(), c.focus);
    }
    // A hidden cell is passed over.
    scene.find("cell1")->setVisible(false);
    QTest::keyClick(&scene.window(), Qt::Key_Right);
    EXPECT_EQ(focused(), "cell2");
}

// A text with no rows: the arrows scroll a line, the pages a page less a line, Home and End to the
// ends, and no further.
TEST(ListKeys, AScrollingTextMovesByALineAPageOrToItsEnds) {
    QmlScene scene;
    ASSERT_TRUE(scene.load(R"qml(
import QtQuick
import Taloven

Item {
    property int passedOn: 0

    width: 200
    height: 100
    // Keys other than the modifiers, which come as presses of their own.
    Keys.onPressed: event => passedOn += event.key < Qt.Key_Shift || event.key > Qt.Key_Alt ? 1 : 0

    Flickable {
        id: text

        objectName: "text"
        width: 200
        height: 100
        contentHeight: 1000
        focus: true
        Keys.onPressed: event => keys.pressed(event)

        ListKeys {
            id: keys

            view: text
            scrolls: true
        }
    }
}
)qml"));
    auto* text = scene.find("text");
    text->forceActiveFocus(Qt::TabFocusReason);
    const struct {
        Qt::Key key;
        double contentY;
        bool passedOn;
    } cases[]{
        {Qt::Key_Up, 0, true},     {Qt::Key_Down, 40, false}, {Qt::Key_PageDown, 100, false},
        {Qt::Key_End, 900, false}, {Qt::Key_Down, 900, true}, {Qt::Key_PageUp, 840, false},
        {Qt::Key_Home, 0, false},  {Qt::Key_Left, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        EXPECT_EQ(passesOn(scene, {c.key}), c.passedOn);
        EXPECT_EQ(text->property("contentY").toDouble(), c.contentY);
    }
}

} // namespace
