// The daily guide worked from the keyboard alone, presented as the channel list presents it: the
// grid as one stop with a current cell that the keys move and keep in view, Return and Escape, the
// programme's details and the event editor, and their focus marks in light and dark.
#include "GuideViewQmlFixture.hpp"
#include "support/FocusMarkPicture.hpp"
#include "support/FocusMarks.hpp"
#include "support/ManualAnimationDriver.hpp"

#include <QDir>
#include <QKeySequence>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace storestests {
namespace {

using testsupport::QmlScene;

// The guide laid out for the keyboard, at 11:30 today (row: programmes, hours and minutes):
//   0 A: A1 10:00-11:00, A2 11:00-11:45 (on air), A3 11:45-12:15, A4 12:15-13:45
//   1 (no programmes)
//   2 B: B1 10:30-11:15, B2 11:15-12:00, B3 12:00-13:45
//   3 C: C1 06:00-07:00
//   4 … 9 (no programmes)
//   10 D: D1 12:00-13:00
//   11 (no programmes)
class GuideKeysQml : public GuideViewQml {
protected:
    struct Slot {
        const char* title;
        int from; // minutes from the start of the day
        int to;
    };

    void showKeyboardGuide(const QString& theme = QStringLiteral("Material.Light")) {
        const std::vector<std::pair<const char*, std::vector<Slot>>> rows{
            {"A", {{"A1", 600, 660}, {"A2", 660, 705}, {"A3", 705, 735}, {"A4", 735, 825}}},
            {nullptr, {}},
            {"B", {{"B1", 630, 675}, {"B2", 675, 720}, {"B3", 720, 825}}},
            {"C", {{"C1", 360, 420}}},
            {nullptr, {}},
            {nullptr, {}},
            {nullptr, {}},
            {nullptr, {}},
            {nullptr, {}},
            {nullptr, {}},
            {"D", {{"D1", 720, 780}}},
            {nullptr, {}},
        };
        std::vector<TVKDB::ProgrammeDao> daos;
        std::vector<Channel> channels;
        for (size_t row = 0; row < rows.size(); ++row) {
            Channel channel = silentChannel(int(row));
            if (rows[row].first) {
                channel.name = QString::fromLatin1(rows[row].first);
                channel.indexableName = channel.name.toLower();
            }
            channels.push_back(channel);
            for (const auto& slot : rows[row].second) {
                const auto start = dayStart.addSecs(slot.from * 60);
                const auto end = dayStart.addSecs(slot.to * 60);
                daos.emplace_back(TVKDB::Uuid::random(), channel.indexableName.toStdString(), slot.title,
                                  TVKDB::Date(std::chrono::seconds(start.toSecsSinceEpoch())),
                                  TVKDB::Date(std::chrono::seconds(end.toSecsSinceEpoch())), false,
                                  std::nullopt, std::nullopt, std::nullopt);
            }
        }
        appDatabase->write([&](platform::sql::Database& c) {
            c.execute("DELETE FROM DbProgramme");
            TVKDB::ProgrammeDao::insertBatch(daos, c);
        });
        ASSERT_NO_FATAL_FAILURE(present(channels, theme));
        guide->setClock([this] { return dayStart.addSecs(11 * 3600 + 1800); });
        settle();
    }

    // The guide of those channels, presented as the channel list presents it: full screen over the
    // window, opened by the keyboard.
    void present(const std::vector<Channel>& channels,
                 const QString& theme = QStringLiteral("Material.Light")) {
        ASSERT_TRUE(
            scene->load(QStringLiteral("import QtQuick\nimport QtQuick.Controls.Material\nimport Taloven\n"
                                       "Item { FullScreenCover { objectName: \"guideCover\"\n"
                                       "  Material.theme: %1\n"
                                       "  sourceComponent: DailyChannelProgrammeGuideView {\n"
                                       "    sectionName: \"News\"; channels: [] } } }")
                            .arg(theme)));
        cover = scene->findObject("guideCover");
        ASSERT_NE(cover, nullptr);
        QMetaObject::invokeMethod(cover, "open");
        ASSERT_TRUE(QmlScene::processUntil([&] { return scene->find("dailyChannelProgrammeGuideView"); }));
        view = scene->find("dailyChannelProgrammeGuideView");
        guide = view->property("viewModel").value<DailyChannelProgrammeGuideViewModel*>();
        grid = scene->find("guideGrid");
        ASSERT_NE(grid, nullptr);
        scene->window().requestActivate();
        ASSERT_TRUE(QmlScene::processUntil([&] { return scene->window().isActive(); }));
        ASSERT_TRUE(QmlScene::processUntil([&] { return focused() == "guideGrid"; })) << focused();
        // The key that opened it.
        QTest::keyClick(&scene->window(), Qt::Key_Return);
        QVariantList list;
        for (const auto& channel : channels) {
            list.append(QVariant::fromValue(channel));
        }
        view->setProperty("channels", list);
        QMetaObject::invokeMethod(guide, "loadProgrammes");
        ASSERT_TRUE(
            QmlScene::processUntil([&] { return guide->channelsAndProgrammes().size() == channels.size(); }));
        settle();
    }

    // Runs the grid's glide to its end (an animation starts on a posted event: events between frames).
    void settle() {
        for (int frame = 0; frame < 30; ++frame) {
            QCoreApplication::processEvents();
            driver.advanceBy(std::chrono::milliseconds(16));
        }
        QCoreApplication::processEvents();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&scene->window(), key, modifiers);
        settle();
    }
    void type(const std::string& text) {
        for (const char c : text) {
            QTest::keyClick(&scene->window(), c);
        }
    }

    // The object name of the item with the keyboard focus, or of its nearest named ancestor.
    std::string focused() const {
        auto* item = scene->window().activeFocusItem();
        while (item && item->objectName().isEmpty()) {
            item = item->parentItem();
        }
        return item ? item->objectName().toStdString() : std::string();
    }

    // The cells that show the focus mark now.
    std::vector<QQuickItem*> markedCells() const {
        std::vector<QQuickItem*> frames;
        collect(scene->window().contentItem(), QStringLiteral("programmeCellFocusFrame"), frames);
        std::vector<QQuickItem*> cells;
        for (auto* frame : frames) {
            if (frame->isVisible()) {
                auto* cell = frame->parentItem();
                while (cell && cell->objectName() != QStringLiteral("programmeCell")) {
                    cell = cell->parentItem();
                }
                cells.push_back(cell);
            }
        }
        return cells;
    }
    // The event editor open now (a closed one may linger until its details are deleted).
    QObject* openEditor() const {
        for (auto* editor : scene->root()->findChildren<QObject*>(QStringLiteral("eventEditorDialog"))) {
            if (editor->property("opened").toBool()) {
                return editor;
            }
        }
        return nullptr;
    }
    static QString titleOf(QQuickItem* cell) {
        return cell ? cell->property("modelData").toMap().value("title").toString() : QString();
    }

    testsupport::ManualAnimationDriver driver;
    QObject* cover = nullptr;
    QQuickItem* view = nullptr;
    DailyChannelProgrammeGuideViewModel* guide = nullptr;
    QQuickItem* grid = nullptr;
};

TEST_F(GuideKeysQml, EscapeClosesTheGuideAsItsCloseButtonDoes) {
    for (const bool fromTheBar : {false, true}) {
        SCOPED_TRACE(fromTheBar ? "from the bar" : "from the grid");
        ASSERT_NO_FATAL_FAILURE(showKeyboardGuide());
        if (fromTheBar) {
            press(Qt::Key_Tab);
            ASSERT_EQ(focused(), "guideCloseButton");
        }
        press(Qt::Key_Escape);
        EXPECT_TRUE(QmlScene::processUntil([&] { return !cover->property("visible").toBool(); }));
    }
}

// The grid is one stop between the bar's two buttons, whichever way Tab goes; no programme cell
// takes the focus, and each stop shows its mark.
TEST_F(GuideKeysQml, TabEntersTheGridAsOneStopAndTheNextTabLeavesIt) {
    ASSERT_NO_FATAL_FAILURE(showKeyboardGuide());
    ASSERT_EQ(focused(), "guideGrid");
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> stops;
    } ways[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, {"guideCloseButton", "guideNowButton", "guideGrid"}},
        {"Shift+Tab",
         Qt::Key_Backtab,
         Qt::ShiftModifier,
         {"guideNowButton", "guideCloseButton", "guideGrid"}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        std::vector<std::string> stops;
        for (size_t i = 0; i < way.stops.size(); ++i) {
            press(way.key, way.modifiers);
            stops.push_back(focused());
            if (stops.back() == "guideGrid") {
                ASSERT_EQ(markedCells().size(), 1u);
                EXPECT_EQ(titleOf(markedCells().front()), "A2");
            } else {
                EXPECT_TRUE(markedCells().empty());
                auto* button = scene->find(QString::fromStdString(stops.back()));
                bool framed = false;
                for (auto* child : button->childItems()) {
                    framed = framed ||
                             (child->inherits("QQuickRectangle") && child->isVisible() &&
                              child->property("border").value<QObject*>()->property("width").toInt() == 2);
                }
                EXPECT_TRUE(framed) << stops.back();
            }
        }
        EXPECT_EQ(stops, way.stops);
    }
}

// From the programme on air, each key moves the mark to the cell of the table and the grid scrolls
// so that the cell is in the part that the channel column and the ruler leave visible.
TEST_F(GuideKeysQml, TheKeysMoveTheCurrentCellAndKeepItInView) {
    ASSERT_NO_FATAL_FAILURE(showKeyboardGuide());
    const struct {
        const char* from;
        Qt::Key key;
        const char* to;
    } moves[] = {
        {"A2", Qt::Key_Right, "A3"},    {"A3", Qt::Key_Right, "A4"},
        {"A4", Qt::Key_Right, "A4"},                                // the row's end
        {"A4", Qt::Key_Home, "A1"},     {"A1", Qt::Key_Left, "A1"}, // its start
        {"A1", Qt::Key_End, "A4"},      {"A4", Qt::Key_Left, "A3"},
        {"A3", Qt::Key_Down, "B2"}, // past the row without programmes; 15 minutes with B2 and B3: the earlier
        {"B2", Qt::Key_Up, "A2"},   // 30 minutes with A2, 15 with A3
        {"A2", Qt::Key_Down, "B2"},     {"B2", Qt::Key_Right, "B3"},
        {"B3", Qt::Key_Up, "A4"},                                   // 90 minutes with A4, 15 with A3
        {"A4", Qt::Key_Up, "A4"},                                   // the first row
        {"A4", Qt::Key_Down, "B3"},     {"B3", Qt::Key_Down, "C1"}, // nothing shares its time: the nearest
        {"C1", Qt::Key_Up, "B1"},                                   // the nearest
        {"B1", Qt::Key_Down, "C1"},     {"C1", Qt::Key_Down, "D1"}, // past six rows without programmes
        {"D1", Qt::Key_Down, "D1"},                                 // only rows without programmes below
        {"D1", Qt::Key_PageUp, "B3"},                               // eight rows up
        {"B3", Qt::Key_PageUp, "A4"},                               // as far as the first row
        {"A4", Qt::Key_PageDown, "D1"}, // eight rows down is a row without programmes: on to the next
        {"D1", Qt::Key_PageDown, "D1"},
    };
    ASSERT_EQ(markedCells().size(), 1u);
    ASSERT_EQ(titleOf(markedCells().front()), "A2") << "the programme on air";
    for (const auto& move : moves) {
        SCOPED_TRACE(std::string(move.from) + " " + QKeySequence(move.key).toString().toStdString());
        ASSERT_EQ(markedCells().size(), 1u);
        ASSERT_EQ(titleOf(markedCells().front()), move.from);
        press(move.key);
        ASSERT_EQ(markedCells().size(), 1u);
        auto* cell = markedCells().front();
        EXPECT_EQ(titleOf(cell), move.to);
        const auto area = cell->mapRectToItem(grid, QRectF(0, 0, cell->width(), cell->height()));
        EXPECT_GE(area.left(), 200 - 0.5) << "under the channel column";
        EXPECT_LE(area.right(), grid->width() + 0.5);
        EXPECT_GE(area.top(), 30 - 0.5) << "under the ruler";
        EXPECT_LE(area.bottom(), grid->height() + 0.5);
    }
}

// Return opens the current cell's programme as a click does; Escape closes the details, and a second
// Escape the guide.
TEST_F(GuideKeysQml, ReturnOpensTheDetailsOfTheCurrentCellAndEscapeClosesThemThenTheGuide) {
    ASSERT_NO_FATAL_FAILURE(showKeyboardGuide());
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    ASSERT_EQ(titleOf(markedCells().front()), "B3");
    auto* sheet = scene->findObject("programmeDetailsSheet");
    ASSERT_NE(sheet, nullptr);
    press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::processUntil([&] { return sheet->property("opened").toBool(); }));
    auto* title = scene->find("programmeTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), "B3");

    press(Qt::Key_Escape);
    EXPECT_TRUE(QmlScene::processUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_TRUE(cover->property("visible").toBool());
    EXPECT_EQ(focused(), "guideGrid");
    press(Qt::Key_Escape);
    EXPECT_TRUE(QmlScene::processUntil([&] { return !cover->property("visible").toBool(); }));
}

// A programme clicked makes its cell the current one and gives the grid the keys, also when they were
// on a button of the bar: once its details close, they are back in the grid, on that cell, and the
// arrows go on from it.
TEST_F(GuideKeysQml, AProgrammeClickedGivesTheGridTheKeysOnItsCell) {
    ASSERT_NO_FATAL_FAILURE(showKeyboardGuide());
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), "guideCloseButton");
    std::vector<QQuickItem*> cells;
    collect(scene->window().contentItem(), QStringLiteral("programmeCell"), cells);
    const auto b2 = std::find_if(cells.begin(), cells.end(),
                                 [](QQuickItem* cell) { return cell->isVisible() && titleOf(cell) == "B2"; });
    ASSERT_NE(b2, cells.end());
    QTest::mouseClick(&scene->window(), Qt::LeftButton, {},
                      (*b2)->mapToScene(QPointF((*b2)->width() / 2, (*b2)->height() / 2)).toPoint());
    settle();
    auto* sheet = scene->findObject("programmeDetailsSheet");
    ASSERT_TRUE(QmlScene::processUntil([&] { return sheet->property("opened").toBool(); }));
    EXPECT_EQ(scene->find("programmeTitle")->property("text").toString(), "B2");
    press(Qt::Key_Escape);
    ASSERT_TRUE(QmlScene::processUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_EQ(focused(), "guideGrid");
    press(Qt::Key_Right);
    ASSERT_EQ(markedCells().size(), 1u);
    EXPECT_EQ(titleOf(markedCells().front()), "B3");
}

// A reminder from the guide with the keyboard alone: Return on the programme, Tab to "Add or edit
// reminder" (marked), Return; the editor opens on its title and Tab goes through every control, Save
// and Cancel included (and Delete once the event is stored); Return on Save, the alert's Ok focused
// and Return; Escape leaves the editor as Cancel does, then the details, then the guide.
TEST_F(GuideKeysQml, AReminderIsSetWithTheKeyboardAlone) {
    if (QDateTime::currentDateTime().addSecs(3600).date() != QDate::currentDate()) {
        GTEST_SKIP() << "no programme of today starts after now this late in the day";
    }
    ASSERT_NO_FATAL_FAILURE(present({hourlyChannel()}));
    ASSERT_EQ(markedCells().size(), 1u);
    ASSERT_EQ(titleOf(markedCells().front()), "Later Today");
    auto* sheet = scene->findObject("programmeDetailsSheet");
    ASSERT_NE(sheet, nullptr);
    const auto editTheReminder = [&] {
        press(Qt::Key_Return);
        ASSERT_TRUE(QmlScene::processUntil([&] { return sheet->property("opened").toBool(); }));
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), "addReminderButton");
        auto* button = scene->find("addReminderButton");
        bool framed = false;
        for (auto* child : button->childItems()) {
            framed = framed || (child->inherits("QQuickRectangle") && child->isVisible());
        }
        EXPECT_TRUE(framed);
        press(Qt::Key_Return);
        ASSERT_TRUE(QmlScene::processUntil([&] { return openEditor() != nullptr; }));
        EXPECT_EQ(focused(), "eventTitleField");
    };
    const auto tabStops = [&](size_t count) {
        std::vector<std::string> stops;
        for (size_t i = 0; i < count; ++i) {
            press(Qt::Key_Tab);
            stops.push_back(focused());
        }
        return stops;
    };

    ASSERT_NO_FATAL_FAILURE(editTheReminder());
    EXPECT_EQ(tabStops(5),
              (std::vector<std::string>{"eventAlarmField", "eventNotesField", "eventCancelButton",
                                        "eventSaveButton", "eventTitleField"}));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), "eventSaveButton");
    press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::processUntil([&] { return calendar.stored.size() == 1; }));
    auto* alert = scene->findObject("reminderCreatedAlert");
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(QmlScene::processUntil([&] { return alert->property("opened").toBool(); }));
    EXPECT_EQ(focused(), "alertAccept");
    press(Qt::Key_Return);
    // Ok closes the details too; the grid has the keys again.
    ASSERT_TRUE(QmlScene::processUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_EQ(focused(), "guideGrid");

    // The stored reminder again: its editor can delete it. Escape leaves it unchanged.
    ASSERT_NO_FATAL_FAILURE(editTheReminder());
    EXPECT_EQ(tabStops(6),
              (std::vector<std::string>{"eventAlarmField", "eventNotesField", "eventDeleteButton",
                                        "eventCancelButton", "eventSaveButton", "eventTitleField"}));
    type(" (changed)");
    auto* editor = openEditor();
    press(Qt::Key_Escape);
    ASSERT_TRUE(QmlScene::processUntil([&] { return !editor->property("visible").toBool(); }));
    ASSERT_EQ(calendar.stored.size(), 1u);
    EXPECT_EQ(calendar.stored[0].title, hourlyChannel().name + ": Later Today");
    EXPECT_TRUE(sheet->property("opened").toBool());
    press(Qt::Key_Escape);
    ASSERT_TRUE(QmlScene::processUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_TRUE(cover->property("visible").toBool());
    press(Qt::Key_Escape);
    EXPECT_TRUE(QmlScene::processUntil([&] { return !cover->property("visible").toBool(); }));
}

// Return in the editor's title saves, as Save does.
TEST_F(GuideKeysQml, ReturnInTheEditorsTitleSaves) {
    if (QDateTime::currentDateTime().addSecs(3600).date() != QDate::currentDate()) {
        GTEST_SKIP() << "no programme of today starts after now this late in the day";
    }
    ASSERT_NO_FATAL_FAILURE(present({hourlyChannel()}));
    press(Qt::Key_Return);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), "addReminderButton");
    press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::processUntil([&] { return openEditor() != nullptr; }));
    ASSERT_EQ(focused(), "eventTitleField");
    QTest::keyClick(&scene->window(), Qt::Key_End);
    type(" (HD)");
    press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::processUntil([&] { return calendar.stored.size() == 1; }));
    EXPECT_EQ(calendar.stored[0].title, hourlyChannel().name + ": Later Today (HD)");
}
// The marks of the keyboard's focus on a programme cell, on the bar's buttons and on "Add or edit
// reminder", in the light and the dark scheme: drawn whole, nothing covers or clips them. The
// pictures are kept for a look.
TEST_F(GuideKeysQml, TheFocusMarksShowWholeInLightAndDark) {
    const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", m_root.path());
    for (const QString scheme : {"Light", "Dark"}) {
        SCOPED_TRACE(scheme.toStdString());
        const auto keep = [&](const QImage& picture, const QString& name) {
            EXPECT_TRUE(
                picture.save(QDir(folder).filePath("guide-keys-" + name + "-" + scheme.toLower() + ".png")));
        };
        ASSERT_NO_FATAL_FAILURE(showKeyboardGuide("Material." + scheme));
        // Beside the programme on air, below a row's cells and beside the next cell.
        press(Qt::Key_Down);
        ASSERT_EQ(markedCells().size(), 1u);
        auto* cell = markedCells().front();
        ASSERT_EQ(titleOf(cell), "B2");
        std::vector<QQuickItem*> frames;
        collect(cell, QStringLiteral("programmeCellFocusFrame"), frames);
        ASSERT_EQ(frames.size(), 1u);
        auto picture = scene->window().grabWindow();
        keep(picture, "cell");
        EXPECT_TRUE(testsupport::showsFocusFrame(picture, frames.front()));

        for (const char* name : {"guideCloseButton", "guideNowButton"}) {
            press(Qt::Key_Tab);
            ASSERT_EQ(focused(), name);
            picture = scene->window().grabWindow();
            keep(picture, QString::fromLatin1(name));
            EXPECT_TRUE(testsupport::showsFocusFrame(
                picture, testsupport::shownFrameOf(scene->find(QString::fromLatin1(name)))))
                << name;
        }
    }
}

// The same on the programme's details and in the event editor.
TEST_F(GuideKeysQml, TheDetailsAndTheEditorShowWholeFocusMarksInLightAndDark) {
    if (QDateTime::currentDateTime().addSecs(3600).date() != QDate::currentDate()) {
        GTEST_SKIP() << "no programme of today starts after now this late in the day";
    }
    const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", m_root.path());
    for (const QString scheme : {"Light", "Dark"}) {
        SCOPED_TRACE(scheme.toStdString());
        const auto keep = [&](const QImage& picture, const QString& name) {
            EXPECT_TRUE(
                picture.save(QDir(folder).filePath("guide-keys-" + name + "-" + scheme.toLower() + ".png")));
        };
        ASSERT_NO_FATAL_FAILURE(present({hourlyChannel()}, "Material." + scheme));
        press(Qt::Key_Return);
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), "addReminderButton");
        auto picture = scene->window().grabWindow();
        keep(picture, "reminder");
        EXPECT_TRUE(testsupport::showsFocusFrame(
            picture, testsupport::shownFrameOf(scene->find("addReminderButton"))));
        press(Qt::Key_Return);
        ASSERT_TRUE(QmlScene::processUntil([&] { return openEditor() != nullptr; }));
        for (const char* name : {"eventCancelButton", "eventSaveButton"}) {
            while (focused() != name) {
                press(Qt::Key_Tab);
            }
            picture = scene->window().grabWindow();
            keep(picture, QString::fromLatin1(name));
            EXPECT_TRUE(testsupport::showsFocusFrame(
                picture, testsupport::shownFrameOf(scene->find(QString::fromLatin1(name)))))
                << name;
        }
    }
}

} // namespace
} // namespace storestests
