/*
 * Exercises the app's QML presentation components by loading inline QML into a QmlScene, calling
 * their methods or simulating mouse and key input, and then polling the event loop with
 * processUntil until the expected state appears. The fixture loads one shared scene in SetUp. Its
 * root object's dismissals and chosen properties record what the components' handlers did, so
 * tests read results from the root. The search-unavailable test loads a scene of its own without
 * the fixture.
 */
#include "support/QmlScene.hpp"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Imports the statically linked Taloven QML module, so that the "import Taloven" lines in the
// inline scenes resolve.
Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using testsupport::QmlScene;

// Reads openness through the generic visible property, so one helper serves sheets, covers,
// dialogs and menus alike.
bool isOpen(QObject* popup) {
    return popup->property("visible").toBool();
}

// The sheet counts every close in root.dismissals, and its content starts with made at 1 so a
// reused instance can be told from a new one. The alert's title and message hold markup to show
// that it is not rendered. Each confirmation action writes its own text to root.chosen.
const char* presentations = R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Item {
    id: root
    property int dismissals: 0
    property string chosen

    Sheet {
        id: sheet
        objectName: "sheet"
        onClosed: root.dismissals++
        sourceComponent: Item {
            objectName: "presented"
            signal dismissRequested()
            property int made: 1
        }
    }
    FullScreenCover {
        objectName: "cover"
        sourceComponent: Rectangle { objectName: "coverContent"; color: "red" }
    }
    AlertDialog {
        objectName: "alert"
        title: "<b>Playlist</b>"
        message: "<i>text</i>"
        rejectText: qsTr("Cancel")
        withTextField: true
    }
    ConfirmationDialog {
        objectName: "confirmation"
        title: qsTr("Delete playlist?")
        Action { text: "Delete"; property bool destructive: true; onTriggered: root.chosen = text }
        Action { text: "Keep"; onTriggered: root.chosen = text }
    }
    ContextMenuArea {
        objectName: "area"
        x: 10; y: 10; width: 200; height: 60
        menu: AppMenu {
            objectName: "menu"
            MenuItem { text: "Lock" }
        }
    }
}
)qml";

class PresentationTest : public ::testing::Test {
protected:
    // ASSERT inside SetUp stops the test before its body runs if the scene fails to load.
    void SetUp() override { ASSERT_TRUE(scene.load(presentations)); }

    QmlScene scene;
};

// The sheet's item is null until it opens, and dismissRequested from the content closes it. After
// reopening, made reads 1 again even though it was set to 2, which shows the content was rebuilt.
// The modal closer also closes the sheet, and each close adds one to dismissals.
TEST_F(PresentationTest, ASheetMakesItsScreenAfreshAndClosesOnRequestAndOnTheModalCloser) {
    auto* sheet = scene.findObject("sheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->property("item").value<QQuickItem*>(), nullptr) << "nothing is made before it opens";

    QMetaObject::invokeMethod(sheet, "open");
    // Content is created asynchronously after open, so the test polls for it instead of reading it
    // at once.
    ASSERT_TRUE(
        QmlScene::processUntil([&] { return sheet->property("item").value<QQuickItem*>() != nullptr; }));
    auto* presented = sheet->property("item").value<QQuickItem*>();
    // Marks this instance, so a reused instance would still read 2 after the sheet reopens.
    presented->setProperty("made", 2);
    QMetaObject::invokeMethod(presented, "dismissRequested");
    ASSERT_TRUE(QmlScene::processUntil([&] { return !isOpen(sheet); }));
    EXPECT_EQ(scene.root()->property("dismissals").toInt(), 1);

    QMetaObject::invokeMethod(sheet, "open");
    ASSERT_TRUE(
        QmlScene::processUntil([&] { return sheet->property("item").value<QQuickItem*>() != nullptr; }));
    EXPECT_EQ(sheet->property("item").value<QQuickItem*>()->property("made").toInt(), 1) << "a fresh screen";
    // The environment's modal closer is a scene-wide close request that open modal presentations
    // obey.
    scene.environment().toggleModalCloser();
    ASSERT_TRUE(QmlScene::processUntil([&] { return !isOpen(sheet); }));
    EXPECT_EQ(scene.root()->property("dismissals").toInt(), 2);
}

TEST_F(PresentationTest, ACoverFillsTheWindowAndOnlyTheModalCloserOrItsScreenClosesIt) {
    auto* cover = scene.findObject("cover");
    ASSERT_NE(cover, nullptr);
    QMetaObject::invokeMethod(cover, "open");
    ASSERT_TRUE(QmlScene::processUntil([&] { return scene.find("coverContent") != nullptr; }));
    auto* content = scene.find("coverContent");
    // The content's width may only settle after layout, so the test polls for it and then checks
    // the height directly.
    ASSERT_TRUE(QmlScene::processUntil([&] { return content->width() == scene.window().width(); }));
    EXPECT_EQ(content->height(), scene.window().height());
    // Escape is delivered and the events are processed once, yet the cover must still be open
    // afterwards.
    QTest::keyClick(&scene.window(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(isOpen(cover)) << "Escape does not close a cover";
    scene.environment().toggleModalCloser();
    ASSERT_TRUE(QmlScene::processUntil([&] { return !isOpen(cover); }));
}

// The header shows the title verbatim with PlainText, so the <b> tags stay visible as text.
// withTextField makes alertField visible, and rejectText makes alertReject visible with that
// caption.
TEST_F(PresentationTest, AlertsShowTheirTextsAsPlainText) {
    auto* alert = scene.findObject("alert");
    ASSERT_NE(alert, nullptr);
    QMetaObject::invokeMethod(alert, "open");
    ASSERT_TRUE(QmlScene::processUntil([&] { return isOpen(alert); }));
    auto* header = alert->property("header").value<QQuickItem*>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(header->property("text").toString(), "<b>Playlist</b>");
    auto* field = scene.find("alertField");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisible());
    auto* reject = scene.find("alertReject");
    ASSERT_NE(reject, nullptr);
    EXPECT_TRUE(reject->isVisible());
    EXPECT_EQ(reject->property("text").toString(), "Cancel");
}

// Action buttons are found by the objectName pattern confirmationAction_<text>, and a
// confirmationCancel button is present as well. Clicking Keep closes the dialog and runs Keep's
// onTriggered, so chosen becomes "Keep".
TEST_F(PresentationTest, AConfirmationClosesAndRunsTheChosenAction) {
    auto* confirmation = scene.findObject("confirmation");
    ASSERT_NE(confirmation, nullptr);
    QMetaObject::invokeMethod(confirmation, "open");
    ASSERT_TRUE(QmlScene::processUntil([&] { return scene.find("confirmationAction_Delete") != nullptr; }));
    EXPECT_NE(scene.find("confirmationCancel"), nullptr);
    auto* keep = scene.find("confirmationAction_Keep");
    ASSERT_NE(keep, nullptr);
    // Emits the button's clicked signal directly instead of simulating a mouse click.
    QMetaObject::invokeMethod(keep, "clicked");
    ASSERT_TRUE(QmlScene::processUntil([&] { return !isOpen(confirmation); }));
    EXPECT_EQ(scene.root()->property("chosen").toString(), "Keep");
}

// The same menu must open in three ways: right click, press and hold, and the Menu key. It is
// closed between tries so each opening can be observed on its own.
TEST_F(PresentationTest, TheContextMenuOpensByRightClickPressAndHoldAndTheMenuKey) {
    auto* area = scene.find("area");
    auto* menu = scene.findObject("menu");
    ASSERT_NE(area, nullptr);
    ASSERT_NE(menu, nullptr);
    // The point (50, 30) lies inside the 200 by 60 area, and it is mapped to window coordinates
    // for QTest.
    const auto inside = area->mapToScene(QPointF(50, 30)).toPoint();

    QTest::mouseClick(&scene.window(), Qt::RightButton, {}, inside);
    ASSERT_TRUE(QmlScene::processUntil([&] { return isOpen(menu); })) << "right click";
    QMetaObject::invokeMethod(menu, "close");
    ASSERT_TRUE(QmlScene::processUntil([&] { return !isOpen(menu); }));

    QTest::mousePress(&scene.window(), Qt::LeftButton, {}, inside);
    // EXPECT instead of ASSERT, so the release and close still run if the hold never opens the
    // menu.
    EXPECT_TRUE(QmlScene::processUntil([&] { return isOpen(menu); })) << "press and hold";
    QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, inside);
    QMetaObject::invokeMethod(menu, "close");
    ASSERT_TRUE(QmlScene::processUntil([&] { return !isOpen(menu); }));

    // The area needs active focus before it can receive the Menu key.
    area->forceActiveFocus();
    QTest::keyClick(&scene.window(), Qt::Key_Menu);
    EXPECT_TRUE(QmlScene::processUntil([&] { return isOpen(menu); })) << "Menu key";
}

// Without searchText the title is plain "No Results". With searchText the text is quoted verbatim,
// markup included. The symbol and description stay fixed.
TEST(SearchUnavailableView, NamesTheSearchedTextWhenThereIsOne) {
    QmlScene scene;
    ASSERT_TRUE(scene.load(R"qml(
import QtQuick
import Taloven
Item {
    SearchUnavailableView { objectName: "empty"; anchors.fill: parent }
    SearchUnavailableView { objectName: "named"; anchors.fill: parent; searchText: "<b>news</b>" }
}
)qml"));
    EXPECT_EQ(scene.find("empty")->property("title").toString(), "No Results");
    EXPECT_EQ(scene.find("named")->property("title").toString(), "No Results for “<b>news</b>”");
    EXPECT_EQ(scene.find("named")->property("symbol").toString(), "magnifyingglass");
    EXPECT_EQ(scene.find("named")->property("description").toString(),
              "Check the spelling or try a new search.");
}

} // namespace
