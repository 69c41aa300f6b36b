// The screenshot tour's keyboard scenes: their keys reach the window as a user's do, and the tour
// tells whether the picture then shows the focus.
#include "app/screenshots/SceneKeyboard.hpp"
#include "app/screenshots/ScreenshotScene.hpp"
#include "support/QmlScene.hpp"

#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using testsupport::QmlScene;

const char* buttons = R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Column {
    readonly property string keyFocus: "first"
    readonly property var keys: [Qt.Key_Tab]

    Button {
        id: first
        objectName: "first"
        text: "One"

        FocusFrame {
            shown: first.visualFocus
        }
    }
    Button {
        id: second
        objectName: "second"
        text: "Two"

        FocusFrame {
            shown: second.visualFocus
        }
    }
}
)qml";

TEST(ScreenshotKeys, TheKeysStartAtTheNamedItemAndShowTheFocusFrame) {
    QmlScene scene;
    ASSERT_TRUE(scene.load(buttons));
    SceneKeyboard keyboard(scene.window());
    keyboard.useMouse();
    EXPECT_FALSE(keyboard.showsFocus());

    ASSERT_TRUE(keyboard.press(*scene.root()));
    EXPECT_EQ(keyboard.failure(), QString());
    EXPECT_TRUE(scene.find("second")->hasActiveFocus());
    EXPECT_TRUE(keyboard.showsFocus());

    // The next scene starts with the mouse: the frame goes.
    keyboard.useMouse();
    EXPECT_FALSE(keyboard.showsFocus());
}

TEST(ScreenshotKeys, ASceneWithoutKeysIsLeftAlone) {
    QmlScene scene;
    ASSERT_TRUE(scene.load(R"qml(
import QtQuick
import QtQuick.Controls

Button {
    text: "One"
}
)qml"));
    SceneKeyboard keyboard(scene.window());
    EXPECT_FALSE(keyboard.press(*scene.root()));
    EXPECT_FALSE(scene.root()->hasActiveFocus());
}

TEST(ScreenshotKeys, NoFrameNoNamedItemOrAFocusedField) {
    struct Case {
        const char* name;
        const char* qml;
        bool fails;
        bool showsFocus;
    };
    const Case cases[]{
        {"a button without a frame", R"qml(
import QtQuick
import QtQuick.Controls

Column {
    readonly property var keys: [Qt.Key_Tab]
    Button { text: "One" }
}
)qml",
         false, false},
        {"a named item that is not there", R"qml(
import QtQuick
import QtQuick.Controls

Column {
    readonly property string keyFocus: "missing"
    readonly property var keys: [Qt.Key_Tab]
    Button { text: "One" }
}
)qml",
         true, false},
        {"a text field draws its own focus", R"qml(
import QtQuick
import QtQuick.Controls

Column {
    readonly property var keys: [Qt.Key_Tab]
    TextField { objectName: "field" }
}
)qml",
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QmlScene scene;
        ASSERT_TRUE(scene.load(QString::fromUtf8(c.qml)));
        SceneKeyboard keyboard(scene.window());
        ASSERT_TRUE(keyboard.press(*scene.root()));
        EXPECT_EQ(!keyboard.failure().isEmpty(), c.fails);
        EXPECT_EQ(keyboard.showsFocus(), c.showsFocus);
    }
}

TEST(ScreenshotKeys, WithKeysAddsTheLinesToTheSceneRootUnderItsOwnName) {
    const ScreenshotScene plain{"buttons", {320, 200}, R"qml(
import QtQuick
import QtQuick.Controls

Column {
    id: root

    Button {
        text: "One"
    }
}
)qml"};
    const auto keyed = withKeys(plain, "buttons-keyboard", R"qml(
readonly property string keyFocus: "one"
readonly property var keys: [Qt.Key_Tab, Qt.Key_Down]
)qml");
    EXPECT_EQ(keyed.name, "buttons-keyboard");
    EXPECT_EQ(keyed.size, plain.size);

    QmlScene scene;
    ASSERT_TRUE(scene.load(keyed.qml));
    EXPECT_EQ(scene.root()->property("keyFocus").toString(), "one");
    const auto keys = scene.root()->property("keys").toList();
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0].toInt(), Qt::Key_Tab);
    EXPECT_EQ(keys[1].toInt(), Qt::Key_Down);
}

} // namespace
