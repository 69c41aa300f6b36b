// The guide's pieces offscreen, each on its own: a channel's programme row (cells on the axis, the
// filter, progress, outline, fitted texts, taps by a real mouse), the time ruler and the marker.
#include "app/Views/Guide/DailyChannelProgrammeGuideViewModel.hpp"
#include "app/Views/Guide/GuideAxis.hpp"
#include "app/Views/Guide/GuideRows.hpp"
#include "app/Views/Guide/SelectedProgramme.hpp"
#include "support/QmlScene.hpp"

#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using testsupport::QmlScene;

// A day without a clock change.
QDateTime at(int hour, int minute = 0) {
    // Midnight of a fixed date in UTC, so there is no clock change; minutes may run past the hour
    // in either direction, as at(0, -30) gives 23:30 of the day before and at(24, 30) gives 00:30
    // of the day after.
    return QDateTime(QDate(2024, 3, 10), QTime(0, 0), QTimeZone::utc()).addSecs(hour * 3600 + minute * 60);
}

// Each call draws a fresh id, so two programmes with the same title and times stay distinct; the
// indexable name matches the fixture's channel.
Programme programme(const QString& title, const QDateTime& start, const QDateTime& end) {
    Programme p;
    p.id = QUuid::createUuid();
    p.indexableName = "abc";
    p.title = title;
    p.startDate = start;
    p.endDate = end;
    return p;
}

// Depth-first and parents before children, so found items come in tree order, which the ruler's
// labels[hour] relies on. Only visible items are kept, but the walk still descends through hidden
// ones.
void collect(QQuickItem* item, const QString& name, std::vector<QQuickItem*>& found) {
    if (item->objectName() == name && item->isVisible()) {
        found.push_back(item);
    }
    for (auto* child : item->childItems()) {
        collect(child, name, found);
    }
}

std::vector<QQuickItem*> all(QQuickItem* scope, const QString& name) {
    std::vector<QQuickItem*> found;
    collect(scope, name, found);
    return found;
}

// The first visible cell whose model title matches, or nullptr when none is shown, as when the
// filter dropped the programme.
QQuickItem* cellTitled(QQuickItem* row, const QString& title) {
    for (auto* cell : all(row, QStringLiteral("programmeCell"))) {
        if (cell->property("modelData").toMap().value("title").toString() == title) {
            return cell;
        }
    }
    return nullptr;
}

// Each test builds its own scene, so rows loaded in a loop replace one another.
class GuideRowQml : public ::testing::Test {
protected:
    // The channel's indexable name is the one programme() gives every programme.
    GuideRowQml() {
        channel.id = QUuid::createUuid();
        channel.name = "ABC News";
        channel.indexableName = "abc";
    }

    // The row inside a wrapper moved by `shift`, so that the stretch of the day under test is in
    // the window; the wrapper picks the colour scheme.
    QQuickItem* loadRow(const std::vector<Programme>& programmes, double shift, bool dark = false) {
        // The row starts with a null channel and an empty list, and loadRow fills both once the
        // scene exists; the theme is set on the wrapper so that the row inherits it.
        const auto qml = QString("import QtQuick\nimport QtQuick.Controls.Material\nimport Taloven\n"
                                 "Item { Material.theme: %1\n"
                                 "  DailyProgrammeGuideView { x: %2; channel: null; programmes: [] } }")
                             .arg(dark ? "Material.Dark" : "Material.Light")
                             .arg(shift);
        // A failed load gives nullptr, which every caller asserts against.
        if (!scene.load(qml)) {
            return nullptr;
        }
        auto* row = scene.find("dailyProgrammeGuideView");
        row->setProperty("channel", QVariant::fromValue(channel));
        // Cells are laid out from midnight, at(0), and the on-air state comes from `now`, so a
        // test that changes `now` must set the programmes again.
        row->setProperty("programmes", GuideRows::cellValues(channel, programmes, at(0), now));
        return row;
    }

    // An 800 by 200 window shows 800 px, 2 hours 40 minutes at 300 px per hour, of the 7200 px
    // day.
    QmlScene scene{{}, QSize(800, 200)};
    Channel channel;
    // Noon unless a test moves it before loadRow.
    QDateTime now = at(12);
};

// 7200 px over 24 hours is 300 px per hour, 5 px per minute. Overnight starts 30 minutes before
// midnight: x = -30 × 5 = -150 and width 60 × 5 = 300. Late starts at 1410 minutes: x = 7050. It
// ends 150 px past 7200, so the row must not clip.
TEST_F(GuideRowQml, CellsStandOnTheAxisByStartAndDurationAndTheRowCutsNoneOff) {
    const std::vector<Programme> programmes{
        programme("Overnight", at(0, -30), at(0, 30)), programme("Early", at(8), at(8, 15)),
        programme("Following", at(8, 15), at(9, 15)),  programme("Overlapping", at(8, 30), at(8, 45)),
        programme("On Air", at(11), at(13)),           programme("Late", at(23, 30), at(24, 30)),
    };
    auto* row = loadRow(programmes, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->width(), 7200);
    EXPECT_EQ(row->height(), 60);
    EXPECT_FALSE(row->clip());

    const struct {
        const char* title;
        double x;
        double width;
    } cases[] = {
        {"Overnight", -150, 300},                      // started yesterday: across the leading edge
        {"Early", 2400, 75},                           // a quarter of an hour
        {"Following", 2475, 300},                      // back to back: starts where the first ends
        {"On Air", 3300, 600},    {"Late", 7050, 300}, // into tomorrow: beyond 7200
    };
    // Five cells for six programmes: Overlapping, at 8:30 to 8:45 inside Following, is dropped.
    ASSERT_EQ(all(row, "programmeCell").size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto* cell = cellTitled(row, c.title);
        ASSERT_NE(cell, nullptr);
        EXPECT_DOUBLE_EQ(cell->mapToItem(row, QPointF(0, 0)).x(), c.x);
        EXPECT_DOUBLE_EQ(cell->width(), c.width);
        EXPECT_EQ(cell->height(), 60);
    }
    EXPECT_EQ(cellTitled(row, "Overlapping"), nullptr) << "dropped by the filter";
}

// Ended At Now ends and Starts At Now starts exactly at the first `now`. On Air overlaps Ended At
// Now and is filtered out, which leaves three cells.
TEST_F(GuideRowQml, OnlyTheProgrammeOnAirShowsItsProgressInsideTheRoundedCell) {
    const std::vector<Programme> programmes{
        programme("Ended At Now", at(11), at(12)),
        programme("On Air", at(10), at(14)), // overlaps the first: dropped
        programme("Starts At Now", at(12), at(12, 30)),
        programme("Runs", at(12, 30), at(13, 30)),
    };
    // At 13:00 only Runs, 12:30 to 13:30, is on air, and half of it has passed.
    now = at(13);
    // A shift of -3000 puts 10:00 at the window's left edge: 10 × 300 = 3000.
    auto* row = loadRow(programmes, -3000);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(all(row, "programmeCell").size(), 3u);
    const auto progresses = all(row, "programmeProgress");
    ASSERT_EQ(progresses.size(), 1u);
    auto* runs = cellTitled(row, "Runs");
    EXPECT_TRUE(progresses[0]->isAncestorOf(all(progresses[0], "plainProgressTrack").front()));
    EXPECT_TRUE(runs->isAncestorOf(progresses[0]));
    // Track and bar are drawn in the cell's rounded shape; the bar is the elapsed half of it.
    auto* track = all(runs, "plainProgressTrack").front();
    auto* fill = all(runs, "plainProgressFill").front();
    EXPECT_EQ(track->width(), runs->width());
    EXPECT_EQ(track->property("radius").toReal(), 8);
    EXPECT_EQ(fill->width(), runs->width() / 2);
    // The fill clips a full-width rounded child, so the elapsed part keeps the cell's left corners
    // and shows a straight edge where it ends.
    EXPECT_TRUE(fill->clip());
    ASSERT_EQ(fill->childItems().size(), 1);
    EXPECT_EQ(fill->childItems().front()->width(), runs->width());
    EXPECT_EQ(fill->childItems().front()->property("radius").toReal(), 8);
    for (auto* cell : all(row, "programmeCell")) {
        EXPECT_EQ(all(cell, "programmeCellFill").front()->property("radius").toReal(), 8);
    }

    // On a programme that starts now, and at the instant one ends, there is none.
    now = at(12);
    row->setProperty("programmes", GuideRows::cellValues(channel, programmes, at(0), now));
    EXPECT_TRUE(all(row, "programmeProgress").empty());
}

// A 5 px border on an outline 5 px wider than the cell and moved by -2.5 straddles the cell's
// edge, half in and half out.
TEST_F(GuideRowQml, TheOutlineIsWhiteInLightAndBlackInDarkHalfOutsideTheCell) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // A shift of -2400 puts 08:00 at the window's left edge.
        auto* row = loadRow({programme("Early", at(8), at(9))}, -2400, dark);
        ASSERT_NE(row, nullptr);
        auto* cell = cellTitled(row, "Early");
        auto* outline = all(cell, "programmeCellOutline").front();
        EXPECT_EQ(outline->property("border").value<QObject*>()->property("color").value<QColor>(),
                  dark ? QColor(Qt::black) : QColor(Qt::white));
        EXPECT_EQ(outline->property("border").value<QObject*>()->property("width").toReal(), 5);
        EXPECT_EQ(outline->width(), cell->width() + 5);
        EXPECT_EQ(outline->mapToItem(cell, QPointF(0, 0)), QPointF(-2.5, -2.5));
    }
}

// Following starts at x 2475, 75 px into the window after the -2400 shift, so both click points
// lie on screen.
TEST_F(GuideRowQml, ATapAnywhereInACellHandsOnItsProgrammeWithTheRowsChannelEveryTime) {
    const std::vector<Programme> programmes{programme("Early", at(8), at(8, 15)),
                                            programme("Following", at(8, 15), at(9, 15))};
    auto* row = loadRow(programmes, -2400);
    ASSERT_NE(row, nullptr);
    // The spy counts every emission, so two clicks must give two signals and not one.
    QSignalSpy selected(row, SIGNAL(selected(QVariant)));
    auto* cell = cellTitled(row, "Following");
    ASSERT_NE(cell, nullptr);
    // Its lower right corner, away from any text, and then its middle.
    for (const QPointF at : {QPointF(cell->width() - 4, 56), QPointF(cell->width() / 2, 30)}) {
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, cell->mapToScene(at).toPoint());
    }
    ASSERT_EQ(selected.count(), 2);
    for (const auto& arguments : selected) {
        const auto selection = arguments[0].value<SelectedProgrammeDecorator>();
        EXPECT_EQ(selection.id, programmes[1].id);
        EXPECT_EQ(selection.programme.id, programmes[1].id);
        EXPECT_EQ(selection.programme.title, "Following");
        EXPECT_EQ(selection.channel, channel);
    }
}

// The row's cells are no stops of the keyboard (the guide's grid is one stop) and a click takes no
// focus; the cell of `currentIndex` carries the focus mark while the row marks it and the keyboard
// is in use.
TEST_F(GuideRowQml, CellsAreNoKeyboardStopsAndTheCurrentOneCarriesTheMark) {
    const std::vector<Programme> programmes{programme("Early", at(8), at(8, 15)),
                                            programme("Following", at(8, 15), at(9, 15))};
    // The row sits in an 800 by 60 clipped item between two buttons, so Tab shows whether any cell
    // takes a stop.
    ASSERT_TRUE(scene.load("import QtQuick\nimport QtQuick.Controls\nimport Taloven\n"
                           "Column { Button { objectName: \"before\"; text: \"Before\" }\n"
                           "  Item { width: 800; height: 60; clip: true\n"
                           "    DailyProgrammeGuideView { x: -2400; channel: null; programmes: [] } }\n"
                           "  Button { objectName: \"after\"; text: \"After\" } }"));
    auto* row = scene.find("dailyProgrammeGuideView");
    row->setProperty("channel", QVariant::fromValue(channel));
    row->setProperty("programmes", GuideRows::cellValues(channel, programmes, at(0), now));
    ASSERT_EQ(all(row, "programmeCell").size(), 2u);
    scene.window().requestActivate();
    ASSERT_TRUE(QmlScene::processUntil([&] { return scene.window().isActive(); }));
    // The tab reason makes the button count as reached by the keyboard.
    scene.find("before")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&scene.window(), Qt::Key_Tab);
    EXPECT_EQ(scene.window().activeFocusItem(), scene.find("after"));
    QTest::keyClick(&scene.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(scene.window().activeFocusItem(), scene.find("before"));

    // Titles of the cells whose focus frame is visible, found by climbing from each visible frame
    // to its enclosing cell.
    const auto marked = [&] {
        QStringList titles;
        for (auto* frame : all(row, "programmeCellFocusFrame")) {
            for (auto* cell = frame->parentItem(); cell; cell = cell->parentItem()) {
                if (cell->objectName() == "programmeCell") {
                    titles.append(cell->property("modelData").toMap().value("title").toString());
                    break;
                }
            }
        }
        return titles;
    };
    // The model index of the second cell value, Following, is what the row takes as currentIndex.
    const auto following = GuideRows::cellValues(channel, programmes, at(0), now)[1].toMap()["index"].toInt();
    // currentIndex alone draws nothing: the mark needs marksCurrent as well.
    row->setProperty("currentIndex", following);
    EXPECT_EQ(marked(), QStringList{}) << "not marked by the row";
    row->setProperty("marksCurrent", true);
    EXPECT_EQ(marked(), QStringList{"Following"});

    // A click opens the cell and leaves the focus where it was; the mark goes with the mouse and
    // comes back with a key.
    QSignalSpy selected(row, SIGNAL(selected(QVariant)));
    auto* early = cellTitled(row, "Early");
    QTest::mouseClick(&scene.window(), Qt::LeftButton, {},
                      early->mapToScene(QPointF(early->width() / 2, 30)).toPoint());
    EXPECT_EQ(selected.count(), 1);
    // The click emits selected, but the focus stays on the Before button and the mark is hidden
    // while the mouse is in use.
    EXPECT_EQ(scene.window().activeFocusItem(), scene.find("before"));
    EXPECT_EQ(marked(), QStringList{});
    // Any key, even one handled elsewhere, brings the mark back on the same cell.
    QTest::keyClick(&scene.window(), Qt::Key_Down);
    EXPECT_EQ(marked(), QStringList{"Following"});
}

// The title and the time line shrink to 0.8 of their size before they are cut.
TEST_F(GuideRowQml, TitleAndTimesShrinkBeforeTheyAreCut) {
    const QString title = "The Evening Programme";
    // No programmes: each case sets its own single hand-made cell.
    auto* row = loadRow({}, 0);
    ASSERT_NE(row, nullptr);
    const struct {
        const char* label;
        // 0.9 fits by shrinking, since 0.9 is above 0.8 of the font size. 0.5 would need 0.5 and
        // is cut.
        double room; // the label's width as a share of the text's natural width
        bool truncated;
    } cases[] = {
        {"programmeCellTitle", 1.1, false}, {"programmeCellTitle", 0.9, false},
        {"programmeCellTitle", 0.5, true},  {"programmeCellTime", 1.1, false},
        {"programmeCellTime", 0.9, false},  {"programmeCellTime", 0.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.room));
        // A first wide cell tells the text's natural width in the label's font.
        const auto show = [&](double width) {
            // A hand-made cell value with only the keys the cell reads; x 0 puts it at the row's
            // start.
            row->setProperty("programmes", QVariantList{QVariantMap{{"title", title},
                                                                    {"timeText", "10:00 - 11:30"},
                                                                    {"x", 0},
                                                                    {"width", width},
                                                                    {"onAir", false},
                                                                    {"progress", 0}}});
            return all(row, QString::fromLatin1(c.label)).front();
        };
        // The natural width is measured in the label's own font, before any shrinking.
        auto* label = show(1000);
        const auto natural = QFontMetricsF(label->property("font").value<QFont>())
                                 .horizontalAdvance(label->property("text").toString());
        // The 32 added is taken to be what the cell keeps beside its label, so the label's width
        // is room × natural.
        label = show(natural * c.room + 32);
        EXPECT_EQ(label->property("truncated").toBool(), c.truncated);
        EXPECT_GE(label->property("minimumPixelSize").toInt(),
                  0.8 * label->property("font").value<QFont>().pixelSize());
        if (!c.truncated) {
            // A label that is not cut fits whole once shrunk, within half a pixel of rounding.
            EXPECT_LE(label->property("contentWidth").toReal(), label->width() + 0.5);
        }
    }
}

TEST_F(GuideRowQml, TheRulerShows24HoursAnd72TicksAndSwallowsItsClicks) {
    DailyChannelProgrammeGuideViewModel axis;
    // Noon of today, so the labels come out in today's time zone and match shortTime of today's
    // hours.
    axis.setClock([] { return QDate::currentDate().startOfDay().addSecs(12 * 3600); });
    ASSERT_TRUE(scene.load("import QtQuick\nimport Taloven\n"
                           "Item { property int clicks: 0\n"
                           "  MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }\n"
                           "  DailyProgrammeGuideTimeRulerView { x: 20; marks: [] } }"));
    auto* ruler = scene.find("dailyProgrammeGuideTimeRulerView");
    ASSERT_NE(ruler, nullptr);
    // The marks come from the view model: the ruler only draws what rulerMarks gives.
    ruler->setProperty("marks", axis.rulerMarks());
    EXPECT_EQ(ruler->width(), 7200);
    EXPECT_EQ(ruler->height(), 30);
    const auto labels = all(ruler, "rulerLabel");
    const auto ticks = all(ruler, "rulerTick");
    ASSERT_EQ(labels.size(), 24u);
    // Three ticks per hour, at 15, 30 and 45 minutes: 24 × 3 = 72, with the first at 15 × 5 = 75
    // px.
    EXPECT_EQ(ticks.size(), 72u);
    for (int hour = 0; hour < 24; ++hour) {
        SCOPED_TRACE(hour);
        // Each label starts 8 px left of its hour, hour × 300.
        EXPECT_DOUBLE_EQ(labels[size_t(hour)]->mapToItem(ruler, QPointF(0, 0)).x(), hour * 300 - 8);
        EXPECT_EQ(labels[size_t(hour)]->property("text").toString(),
                  GuideAxis::shortTime(QDate::currentDate().startOfDay().addSecs(hour * 3600)));
    }
    EXPECT_DOUBLE_EQ(ticks[0]->mapToItem(ruler, QPointF(0, 0)).x(), 75);
    EXPECT_EQ(ticks[0]->width(), 2);
    EXPECT_EQ(ticks[0]->height(), 10);

    // A click on the ruler ends there; one beside it reaches what lies below.
    QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, ruler->mapToScene(QPointF(300, 15)).toPoint());
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 0);
    // y 60 is below the ruler's 30 px, so the click reaches the MouseArea and increments clicks.
    QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, ruler->mapToScene(QPointF(300, 60)).toPoint());
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 1);
}

TEST_F(GuideRowQml, TheMarkerIsARedBarFourWideAsHighAsItsContainer) {
    // The marker's height follows its 170 px container while its x is kept as given.
    ASSERT_TRUE(scene.load("import QtQuick\nimport Taloven\n"
                           "Item { Item { width: 300; height: 170\n"
                           "  DailyProgrammeGuideTimeIdicatorView { x: 50 } } }"));
    auto* marker = scene.find("dailyProgrammeGuideTimeIdicatorView");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->width(), 4);
    EXPECT_EQ(marker->height(), 170);
    EXPECT_EQ(marker->x(), 50);
    EXPECT_EQ(marker->property("color").value<QColor>(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(marker->opacity(), 0.8);
}

} // namespace
