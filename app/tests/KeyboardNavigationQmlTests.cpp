// The desktop's keys in every window: Return presses the focused button, the focus mark shows only
// while the keyboard is in use, and alerts open with their default button focused.
#include "support/FocusMarks.hpp"
#include "support/QmlScene.hpp"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using testsupport::QmlScene;

// A text field counts Return in `accepted`, and the enabled button counts its presses in `clicks`.
// The disabled button would add 100, so a press on it cannot hide in the count. The focus frame is
// bound to the button's `visualFocus`.
const char* buttons = R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Column {
    property int clicks: 0
    property int accepted: 0

    TextField {
        objectName: "field"
        width: 200
        onAccepted: parent.accepted += 1
    }
    Button {
        id: button
        objectName: "button"
        text: "Press"
        onClicked: parent.clicks += 1

        FocusFrame {
            objectName: "frame"
            shown: button.visualFocus
        }
    }
    Button {
        objectName: "disabled"
        text: "Never"
        enabled: false
        onClicked: parent.clicks += 100
    }
}
)qml";

// Gives the item's centre in scene coordinates, which the mouse-click helpers expect.
QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

TEST(KeyboardNavigation, ReturnPressesTheFocusedButtonOnce) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        int clicks;
    };
    // A held Return appears here as a lone auto-repeat press with no first press before it. It
    // must press nothing, and neither may Return with Ctrl.
    const Case cases[]{
        {"Return", Qt::Key_Return, Qt::NoModifier, false, 1},
        {"Enter", Qt::Key_Enter, Qt::NoModifier, false, 1},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, 1},
        {"a held Return presses once", Qt::Key_Return, Qt::NoModifier, true, 0},
        {"Ctrl+Return is not a press", Qt::Key_Return, Qt::ControlModifier, false, 0},
        {"Space as before", Qt::Key_Space, Qt::NoModifier, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads a new scene, so `clicks` starts at zero every time.
        QmlScene scene;
        ASSERT_TRUE(scene.load(buttons));
        // Tab as the focus reason makes the focus count as the keyboard's, as in real navigation.
        scene.find("button")->forceActiveFocus(Qt::TabFocusReason);
        if (c.autoRepeat) {
            // `QTest::keyClick` cannot mark a press as repeated, so the auto-repeat press is built
            // and sent directly.
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), true);
            QCoreApplication::sendEvent(&scene.window(), &press);
        } else {
            QTest::keyClick(&scene.window(), c.key, c.modifiers);
        }
        // Lets any queued handling of the key finish before the count is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(scene.root()->property("clicks").toInt(), c.clicks);
    }
}

TEST(KeyboardNavigation, ReturnInATextFieldOrOnADisabledButtonPressesNothing) {
    QmlScene scene;
    ASSERT_TRUE(scene.load(buttons));
    scene.find("field")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&scene.window(), Qt::Key_Return);
    // In the field, Return accepts the text and presses no button.
    EXPECT_EQ(scene.root()->property("accepted").toInt(), 1);

    scene.find("disabled")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&scene.window(), Qt::Key_Return);
    // Zero clicks shows that the disabled button did not react; a press on it would have added
    // 100.
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 0);
}

TEST(KeyboardNavigation, TheFocusMarkShowsOnlyWhileTheKeyboardIsInUse) {
    QmlScene scene;
    ASSERT_TRUE(scene.load(buttons));
    auto* frame = scene.find("frame");
    auto* button = scene.find("button");
    ASSERT_TRUE(frame && button);
    // Nothing has used the keyboard yet, so no mark is shown.
    EXPECT_FALSE(frame->isVisible());

    // Tab from the field to the button.
    scene.find("field")->forceActiveFocus(Qt::MouseFocusReason);
    QTest::keyClick(&scene.window(), Qt::Key_Tab);
    ASSERT_TRUE(button->hasActiveFocus());
    EXPECT_TRUE(frame->isVisible());

    // A click elsewhere: the keyboard is no longer in use, and a click on the button marks nothing.
    QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, centreOf(scene.find("field")));
    EXPECT_FALSE(frame->isVisible());
    // The click presses the button once, but the mark stays hidden because the press came from the
    // mouse.
    QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, centreOf(button));
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 1);
    EXPECT_FALSE(frame->isVisible());
}

// Each dialog's handlers append to `events`, so one list shows which signal fired and that only
// one did.
const char* alerts = R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Item {
    id: root

    property var events: []

    AlertDialog {
        objectName: "alert"
        title: "Locked content"
        message: "Try again."
        rejectText: "Cancel"
        onAccepted: root.events = root.events.concat(["alert accepted"])
        onRejected: root.events = root.events.concat(["alert rejected"])
    }
    ConfirmationDialog {
        objectName: "confirmation"
        title: "Delete?"
        onRejected: root.events = root.events.concat(["confirmation rejected"])

        Action {
            text: "Delete"
            onTriggered: root.events = root.events.concat(["deleted"])
        }
    }
    ShareResultDialog {
        objectName: "share"
        message: "Code 4821"
        onRejected: root.events = root.events.concat(["share closed"])
    }
}
)qml";

TEST(KeyboardNavigation, DialogsOpenWithTheirDefaultButtonFocused) {
    struct Case {
        const char* dialog;
        Qt::Key key;
        const char* expected;
    };
    // The confirmation's default button is Cancel, so Return on it rejects, just as Escape does.
    const Case cases[]{
        {"alert", Qt::Key_Return, "alert accepted"},
        {"alert", Qt::Key_Escape, "alert rejected"},
        {"confirmation", Qt::Key_Return, "confirmation rejected"},
        {"confirmation", Qt::Key_Escape, "confirmation rejected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + QKeySequence(c.key).toString().toStdString());
        QmlScene scene;
        ASSERT_TRUE(scene.load(alerts));
        auto* dialog = scene.findObject(c.dialog);
        ASSERT_TRUE(dialog);
        // `open` is a QML method and is called by name. Keys are sent only once `opened` is true,
        // after the opening transition.
        QMetaObject::invokeMethod(dialog, "open");
        ASSERT_TRUE(QmlScene::processUntil([&] { return dialog->property("opened").toBool(); }));
        QTest::keyClick(&scene.window(), c.key);
        // The dialog counts as closed once it is no longer visible, after its closing transition.
        ASSERT_TRUE(QmlScene::processUntil([&] { return !dialog->property("visible").toBool(); }));
        EXPECT_EQ(scene.root()->property("events").toStringList(), QStringList{c.expected});
    }
}

// The Material style's ripple inside a control: its press and focus fill.
QQuickItem* rippleOf(QQuickItem* item) {
    // Matches the ripple by class name, depth first, and returns the first one found under the
    // item, or null.
    if (QString::fromLatin1(item->metaObject()->className()).contains(QLatin1String("Ripple"))) {
        return item;
    }
    for (auto* child : item->childItems()) {
        if (auto* found = rippleOf(child)) {
            return found;
        }
    }
    return nullptr;
}

// A dialog's default button has the keys whichever way the dialog opened, so that Return presses it;
// its focus fill and mark show only while the keyboard is in use: not on a dialog opened with the
// mouse until a key is used, and on one opened from the keyboard at once.
TEST(KeyboardNavigation, ADialogsDefaultButtonIsMarkedOnlyWhileTheKeyboardIsInUse) {
    struct Case {
        const char* dialog;
        const char* button;
        const char* expected;
    };
    const Case cases[]{
        {"alert", "alertAccept", "alert accepted"},
        {"confirmation", "confirmationCancel", "confirmation rejected"},
        {"share", "shareResultClose", "share closed"},
    };
    for (const auto& c : cases) {
        // Each dialog is opened twice: once after a key press and once after a mouse click.
        for (const bool byKeys : {false, true}) {
            SCOPED_TRACE(std::string(c.dialog) +
                         (byKeys ? " opened from the keyboard" : " opened with the mouse"));
            QmlScene scene;
            ASSERT_TRUE(scene.load(alerts));
            auto* dialog = scene.findObject(c.dialog);
            ASSERT_TRUE(dialog);
            if (byKeys) {
                // A Down press puts the keyboard in use before the dialog opens. A click at (4, 4)
                // in the window instead leaves it out of use.
                QTest::keyClick(&scene.window(), Qt::Key_Down);
            } else {
                QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, QPoint(4, 4));
            }
            QMetaObject::invokeMethod(dialog, "open");
            ASSERT_TRUE(QmlScene::processUntil([&] { return dialog->property("opened").toBool(); }));
            auto* button = scene.find(c.button);
            ASSERT_TRUE(button);
            // The default button holds focus either way; only its marks depend on how the keyboard
            // was last used.
            EXPECT_TRUE(button->hasActiveFocus());
            // The style's focus fill is its ripple, on while the button has the keyboard's focus.
            auto* fill = rippleOf(button);
            ASSERT_TRUE(fill);
            // The ripple is active only for the dialog opened from the keyboard.
            EXPECT_EQ(fill->property("active").toBool(), byKeys);
            EXPECT_EQ(testsupport::shownFrameOf(button) != nullptr, byKeys);
            // A key used on the dialog opened with the mouse marks the button.
            QTest::keyClick(&scene.window(), Qt::Key_Down);
            EXPECT_TRUE(button->hasActiveFocus());
            EXPECT_TRUE(fill->property("active").toBool());
            EXPECT_NE(testsupport::shownFrameOf(button), nullptr);
            // Return then presses the default button, which closes the dialog and adds the
            // expected event.
            QTest::keyClick(&scene.window(), Qt::Key_Return);
            ASSERT_TRUE(QmlScene::processUntil([&] { return !dialog->property("visible").toBool(); }));
            EXPECT_EQ(scene.root()->property("events").toStringList(), QStringList{c.expected});
        }
    }
}

// The sheet's content is a button that takes focus. The cover's content takes focus and asks to be
// dismissed on Escape, so each popup pulls focus away from its opener.
const char* presenters = R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Column {
    Button {
        objectName: "first"
        text: "First"
    }
    Button {
        objectName: "openSheet"
        text: "Sheet"
        onClicked: sheet.open()
    }
    Button {
        objectName: "openCover"
        text: "Cover"
        onClicked: cover.open()
    }
    Sheet {
        id: sheet
        objectName: "sheet"
        sourceComponent: Button { objectName: "inside"; text: "Inside"; focus: true }
    }
    FullScreenCover {
        id: cover
        objectName: "cover"
        sourceComponent: Item {
            signal dismissRequested()
            focus: true
            Keys.onEscapePressed: dismissRequested()
        }
    }
}
)qml";

TEST(KeyboardNavigation, TheFocusGoesBackToTheOpenerWhenASheetOrACoverCloses) {
    for (const char* opener : {"openSheet", "openCover"}) {
        SCOPED_TRACE(opener);
        QmlScene scene;
        ASSERT_TRUE(scene.load(presenters));
        auto* button = scene.find(opener);
        auto* popup = scene.findObject(QString(opener) == "openSheet" ? "sheet" : "cover");
        button->forceActiveFocus(Qt::TabFocusReason);
        // Return on the focused opener opens its popup; the wait below confirms it opened.
        QTest::keyClick(&scene.window(), Qt::Key_Return);
        ASSERT_TRUE(QmlScene::processUntil([&] { return popup->property("opened").toBool(); }));
        // While the popup is open, its content holds the focus, not the opener.
        EXPECT_FALSE(button->hasActiveFocus());
        QTest::keyClick(&scene.window(), Qt::Key_Escape);
        ASSERT_TRUE(QmlScene::processUntil([&] { return !popup->property("visible").toBool(); }));
        EXPECT_TRUE(button->hasActiveFocus());
        // The returned focus is shown as keyboard focus, because the popup was opened and closed
        // with keys.
        EXPECT_TRUE(button->property("visualFocus").toBool());
    }
}

TEST(KeyboardNavigation, AnOpenerHiddenMeanwhileGetsNoFocus) {
    QmlScene scene;
    ASSERT_TRUE(scene.load(presenters));
    auto* button = scene.find("openSheet");
    auto* sheet = scene.findObject("sheet");
    button->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&scene.window(), Qt::Key_Return);
    ASSERT_TRUE(QmlScene::processUntil([&] { return sheet->property("opened").toBool(); }));
    // Hidden while the sheet is open, the opener cannot take focus back when it closes.
    button->setVisible(false);
    QTest::keyClick(&scene.window(), Qt::Key_Escape);
    ASSERT_TRUE(QmlScene::processUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_FALSE(button->hasActiveFocus());
}

// In `plainMenu`, the hidden item and the disabled item come before any item that can be picked.
// `choiceMenu` has its second item checked. Whichever item is triggered writes its text to
// `picked`.
const char* menus = R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Item {
    id: root

    property string picked
    property bool choice: false

    Button {
        id: opener
        objectName: "opener"
        text: "Menu"
        onClicked: (root.choice ? choiceMenu : plainMenu).open()
    }
    AppMenu {
        id: plainMenu
        objectName: "plainMenu"
        MenuItem { text: "Hidden"; visible: false; onTriggered: root.picked = text }
        MenuItem { text: "Disabled"; enabled: false; onTriggered: root.picked = text }
        MenuItem { text: "First"; onTriggered: root.picked = text }
        MenuItem { text: "Second"; onTriggered: root.picked = text }
    }
    AppMenu {
        id: choiceMenu
        objectName: "choiceMenu"
        MenuItem { text: "All"; checkable: true; onTriggered: root.picked = text }
        MenuItem { text: "Films"; checkable: true; checked: true; onTriggered: root.picked = text }
    }
}
)qml";

// Opened from the keyboard a menu starts on its chosen item, or its first one that can be picked,
// so that Return picks it; opened with the mouse it marks nothing.
TEST(KeyboardNavigation, AMenuOpenedByKeysStartsOnTheItemThatReturnPicks) {
    // Each case gives the key presses sent after the menu opens and the text they should pick.
    const struct {
        const char* name;
        bool choice;
        std::vector<Qt::Key> keys;
        const char* picked;
    } cases[]{
        {"the first item that can be picked", false, {Qt::Key_Return}, "First"},
        {"the arrows move on from it", false, {Qt::Key_Down, Qt::Key_Return}, "Second"},
        {"the chosen item of a choice", true, {Qt::Key_Return}, "Films"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QmlScene scene;
        ASSERT_TRUE(scene.load(menus));
        // Set before the opener is pressed, since its click handler reads `choice` to choose which
        // menu opens.
        scene.root()->setProperty("choice", c.choice);
        auto* menu = scene.findObject(c.choice ? "choiceMenu" : "plainMenu");
        scene.find("opener")->forceActiveFocus(Qt::TabFocusReason);
        // This Tab press puts the keyboard in use before Return opens the menu.
        QTest::keyClick(&scene.window(), Qt::Key_Tab);
        QTest::keyClick(&scene.window(), Qt::Key_Return);
        ASSERT_TRUE(QmlScene::processUntil([&] { return menu->property("opened").toBool(); }));
        for (const auto key : c.keys) {
            QTest::keyClick(&scene.window(), key);
        }
        // Every case ends with a pick, which closes the menu, so the wait is for it to hide.
        ASSERT_TRUE(QmlScene::processUntil([&] { return !menu->property("visible").toBool(); }));
        EXPECT_EQ(scene.root()->property("picked").toString(), c.picked);
    }
}

TEST(KeyboardNavigation, AMenuOpenedWithTheMouseMarksNothing) {
    QmlScene scene;
    ASSERT_TRUE(scene.load(menus));
    auto* menu = scene.findObject("plainMenu");
    QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, centreOf(scene.find("opener")));
    ASSERT_TRUE(QmlScene::processUntil([&] { return menu->property("opened").toBool(); }));
    // A `currentIndex` of -1 means no item is marked.
    EXPECT_EQ(menu->property("currentIndex").toInt(), -1);
}

} // namespace
