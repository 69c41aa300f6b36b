// The event editor offscreen over the calendar's double, driven by real key events: Tab and Shift+Tab
// walk its form, the notes included, which take no tab characters.
#include "platform/calendar/MemoryCalendar.hpp"
#include "support/QmlScene.hpp"

#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

using testsupport::QmlScene;

class EventEditorQml : public ::testing::Test {
protected:
    EventEditorQml() { scene.environment().setCalendar(&calendar); }

    // The editor opened on a new reminder; false when it does not show.
    bool open() {
        if (!scene.load(
                "import QtQuick\nimport Taloven\nItem { EventEditorDialog { objectName: \"editor\" } }")) {
            return false;
        }
        platform::calendar::CalendarEvent event;
        event.title = "News 24: Evening News";
        event.start = QDateTime::currentDateTime().addSecs(3600);
        event.end = event.start.addSecs(1800);
        event.notes = "Today's headlines";
        event.alarm = event.start.addSecs(-15 * 60);
        auto* editor = scene.findObject("editor");
        editor->setProperty("event", QVariant::fromValue(event));
        QMetaObject::invokeMethod(editor, "open");
        scene.window().requestActivate();
        return QmlScene::processUntil([&] { return editor->property("opened").toBool(); });
    }

    // The object name of the control that takes the keys (a spin box gives them to its text field).
    std::string focused() {
        auto* item = scene.window().activeFocusItem();
        while (item && item->objectName().isEmpty()) {
            item = item->parentItem();
        }
        return item ? item->objectName().toStdString() : std::string();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&scene.window(), key, modifiers);
    }
    std::string notes() const {
        return scene.find("eventNotesField")->property("text").toString().toStdString();
    }

    platform::calendar::MemoryCalendar calendar;
    QmlScene scene{{}, QSize(600, 600)};
};

TEST_F(EventEditorQml, TabAndShiftTabMoveTheFocusThroughTheFormAndOutOfTheNotes) {
    ASSERT_TRUE(open());
    scene.find("eventTitleField")->forceActiveFocus();
    ASSERT_EQ(focused(), "eventTitleField");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "eventAlarmField");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "eventNotesField");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "eventCancelButton");
    EXPECT_EQ(notes(), "Today's headlines");

    // A keyboard sends Shift+Tab as Backtab; a synthesised event may send it as Tab with Shift.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } backs[] = {{"Backtab", Qt::Key_Backtab, Qt::ShiftModifier},
                 {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier}};
    for (const auto& back : backs) {
        SCOPED_TRACE(back.name);
        scene.find("eventCancelButton")->forceActiveFocus();
        press(back.key, back.modifiers);
        EXPECT_EQ(focused(), "eventNotesField");
        press(back.key, back.modifiers);
        EXPECT_EQ(focused(), "eventAlarmField");
        EXPECT_EQ(notes(), "Today's headlines");
    }

    // Typing in the notes still types, and the saved notes hold no tab.
    scene.find("eventNotesField")->forceActiveFocus();
    QTest::keyClick(&scene.window(), Qt::Key_End, Qt::ControlModifier);
    for (const char c : std::string(" and sport")) {
        QTest::keyClick(&scene.window(), c);
    }
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "eventCancelButton");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "eventSaveButton");
    press(Qt::Key_Space);
    ASSERT_TRUE(QmlScene::processUntil([&] { return calendar.stored.size() == 1; }));
    EXPECT_EQ(calendar.stored[0].notes.value_or("").toStdString(), "Today's headlines and sport");
}

} // namespace
