// The daily guide, the programme details and the event editor offscreen, over the real programmes
// store and the calendar's double: rows, a tap that opens the details, and a reminder saved.
#include "GuideViewQmlFixture.hpp"
#include "support/ManualAnimationDriver.hpp"

#include <QDir>
#include <QTest>
#include <QTextLayout>
#include <QTimeZone>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

namespace storestests {
namespace {

using testsupport::QmlScene;

// Scrolls the grid so that the axis x stands at the visible part's leading edge (as far as it goes).
void scrollTo(QQuickItem* grid, double x) {
    const auto right = grid->property("contentWidth").toReal() - grid->width();
    grid->setProperty("contentX", std::min(x, right) + grid->property("originX").toReal());
}

TEST_F(GuideViewQml, RowsOpenTheDetailsWhoseReminderIsSavedThroughTheEditor) {
    if (QDateTime::currentDateTime().addSecs(3600).date() != QDate::currentDate()) {
        GTEST_SKIP() << "no programme of today starts after now this late in the day";
    }
    Channel channel = model(abcAlpha);
    channel.indexableName = "abc";
    channel.logoURL.reset();
    Channel silent = channel;
    silent.id = QUuid::createUuid();
    silent.indexableName = "nothing";
    ASSERT_TRUE(scene->load(
        "import Taloven\nDailyChannelProgrammeGuideView { sectionName: \"News\"; channels: [] }"));
    scene->root()->setProperty("channels",
                               QVariantList{QVariant::fromValue(channel), QVariant::fromValue(silent)});
    ASSERT_NE(scene->find("guideGrid"), nullptr);
    auto* guide = scene->root()->property("viewModel").value<DailyChannelProgrammeGuideViewModel*>();
    QMetaObject::invokeMethod(guide, "loadProgrammes");
    ASSERT_TRUE(QmlScene::processUntil([&] { return !guide->channelsAndProgrammes().empty(); }));
    // Cells are made near the visible part of the day only.
    scrollTo(scene->find("guideGrid"), guide->cells(0).value(0).toMap().value("x").toDouble());
    ASSERT_TRUE(QmlScene::processUntil([&] { return scene->find("programmeCell") != nullptr; }));
    EXPECT_NE(scene->find("guideRuler"), nullptr);
    EXPECT_NE(scene->find("guideChannelCell"), nullptr);
    QMetaObject::invokeMethod(scene->find("programmeCell"), "clicked");
    ASSERT_TRUE(QmlScene::processUntil([&] { return scene->find("programmeDetailView") != nullptr; }));
    auto* title = scene->find("programmeTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), "Later Today");
    auto* button = scene->find("addReminderButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    QMetaObject::invokeMethod(button, "clicked");
    ASSERT_TRUE(QmlScene::processUntil([&] {
        auto* save = scene->find("eventSaveButton");
        return save && save->isVisible();
    }));
    QMetaObject::invokeMethod(scene->find("eventSaveButton"), "clicked");
    ASSERT_TRUE(QmlScene::processUntil([&] { return calendar.stored.size() == 1; }));
    EXPECT_EQ(calendar.stored[0].title, channel.name + ": Later Today");
    auto* alert = scene->findObject("reminderCreatedAlert");
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(QmlScene::processUntil([&] { return alert->property("visible").toBool(); }));
}

TEST_F(GuideViewQml, TheCellsOfTheVisiblePartAreThereWhereverTheGridIsScrolled) {
    ASSERT_NO_FATAL_FAILURE(showHourlyDay());
    const auto& rows = hourly;
    auto* guide = hourlyGuide;
    auto* grid = hourlyGrid;

    // The marker of now runs through the ruler, the row and the filler, at the same x.
    std::vector<QQuickItem*> markers;
    collect(scene->window().contentItem(), QStringLiteral("dailyProgrammeGuideTimeIdicatorView"), markers);
    ASSERT_EQ(markers.size(), 3u);
    for (auto* marker : markers) {
        EXPECT_DOUBLE_EQ(marker->x(), 200 + guide->nowX());
        EXPECT_EQ(marker->height(), marker->parentItem()->height());
    }

    // 800 wide, 200 of them the channel column: 600 points, two hours of the day are visible.
    const auto visibleHours = [&](double x) {
        QStringList titles;
        const auto from = std::min(x, grid->property("contentWidth").toReal() - grid->width());
        for (const auto& row : rows) {
            const auto start = QDateTime::fromSecsSinceEpoch(
                std::chrono::duration_cast<std::chrono::seconds>(row.startDate.time_since_epoch()).count());
            const double cellX = dayStart.secsTo(start) / 60.0 * 5;
            if (cellX + 300 > from && cellX < from + grid->width() - 200) {
                titles.append(QString::fromStdString(row.title));
            }
        }
        return titles;
    };
    for (const double x : {0.0, 3000.0, 3150.0, 6000.0, 7200.0, 0.0}) {
        SCOPED_TRACE(x);
        scrollTo(grid, x);
        QCoreApplication::processEvents();
        const auto made = cellTitles(*scene);
        for (const auto& title : visibleHours(x)) {
            EXPECT_TRUE(made.contains(title)) << title.toStdString();
        }
        // Not the whole day at once.
        EXPECT_LT(made.size(), int(rows.size()) / 2);
    }
}

// A programme cell made now whose rectangle holds that point of the window.
QQuickItem* cellAt(QmlScene& scene, QPointF point) {
    std::vector<QQuickItem*> cells;
    collect(scene.window().contentItem(), QStringLiteral("programmeCell"), cells);
    for (auto* cell : cells) {
        if (cell->isVisible() && cell->contains(cell->mapFromScene(point))) {
            return cell;
        }
    }
    return nullptr;
}

TEST_F(GuideViewQml, ClicksOnTheChannelColumnAndTheRulerOpenNoProgrammeBeneathThem) {
    // A cell lies under every point of a row.
    ASSERT_NO_FATAL_FAILURE(showHourlyDay());
    auto* grid = hourlyGrid;
    // Noon at the leading edge: the cells of the morning run under the channel column.
    scrollTo(grid, 3000);
    QCoreApplication::processEvents();
    // A tap on a programme sets the selection at once and the sheet follows.
    const auto opened = [&] {
        QCoreApplication::processEvents();
        return scene->root()->property("selection").isValid();
    };
    const auto click = [&](QPointF inGrid) {
        const auto point = grid->mapToScene(inGrid);
        EXPECT_NE(cellAt(*scene, point), nullptr) << "a programme under " << inGrid.x() << ", " << inGrid.y();
        QTest::mouseClick(&scene->window(), Qt::LeftButton, {}, point.toPoint());
    };

    // A channel's cell in the column, over the programmes of its row.
    click(QPointF(100, 30 + 30));
    EXPECT_FALSE(opened()) << "the channel column";

    // The ruler, over the row scrolled up under it.
    grid->setProperty("contentY", grid->property("originY").toReal() + 40);
    QCoreApplication::processEvents();
    click(QPointF(500, 15));
    EXPECT_FALSE(opened()) << "the ruler";

    // The same row's cell beside them opens its programme.
    click(QPointF(500, 30 + 10));
    EXPECT_TRUE(opened());
    EXPECT_TRUE(QmlScene::processUntil([&] { return scene->find("programmeDetailView") != nullptr; }));
}

// At the start of the day the ruler's first hour stands whole beside the channel column, which
// covers what scrolls under it; the other hours begin 8 points before their place.
TEST_F(GuideViewQml, TheFirstHourOfTheRulerIsNotCutByTheChannelColumn) {
    ASSERT_NO_FATAL_FAILURE(showHourlyDay());
    auto* grid = hourlyGrid;
    scrollTo(grid, 0);
    QCoreApplication::processEvents();
    std::vector<QQuickItem*> marks, labels;
    collect(scene->find("guideRuler"), QStringLiteral("rulerLabel"), marks);
    std::copy_if(marks.begin(), marks.end(), std::back_inserter(labels),
                 [](QQuickItem* label) { return label->isVisible(); });
    ASSERT_EQ(labels.size(), 24u);
    const auto leftOf = [&](QQuickItem* item) {
        return item->mapToItem(grid, QPointF(0, 0)).x();
    };
    std::vector<QQuickItem*> columns;
    collect(scene->find("guideRuler"), QStringLiteral("guideRulerCorner"), columns);
    ASSERT_EQ(columns.size(), 1u);
    const auto columnEnd = leftOf(columns[0]) + columns[0]->width();
    EXPECT_DOUBLE_EQ(columnEnd, 200);
    EXPECT_GE(leftOf(labels[0]), columnEnd) << "the first hour is whole";
    EXPECT_LE(leftOf(labels[0]) + labels[0]->width(), leftOf(labels[1]));
    EXPECT_DOUBLE_EQ(leftOf(labels[1]), 200 + 300 - 8);
}

// The programme details only show the programme: a press outside their card closes them, as the
// swipe down does; a press on the card leaves them open.
TEST_F(GuideViewQml, APressOutsideTheCardClosesTheProgrammeDetails) {
    ASSERT_NO_FATAL_FAILURE(showHourlyDay());
    auto* grid = hourlyGrid;
    scrollTo(grid, 3000);
    QCoreApplication::processEvents();
    const auto cell = grid->mapToScene(QPointF(500, 30 + 10));
    ASSERT_NE(cellAt(*scene, cell), nullptr);
    QTest::mouseClick(&scene->window(), Qt::LeftButton, {}, cell.toPoint());
    auto* sheet = scene->findObject("programmeDetailsSheet");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QmlScene::processUntil([&] { return sheet->property("opened").toBool(); }));

    auto* title = scene->find("programmeTitle");
    ASSERT_NE(title, nullptr);
    QTest::mouseClick(&scene->window(), Qt::LeftButton, {},
                      title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint());
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->property("opened").toBool()) << "a press on the card";

    // Halfway between the window's edge and the card's.
    const QRectF card(sheet->property("x").toReal(), sheet->property("y").toReal(),
                      sheet->property("width").toReal(), sheet->property("height").toReal());
    ASSERT_GT(card.left(), 8);
    QTest::mouseClick(&scene->window(), Qt::LeftButton, {},
                      QPoint(int(card.left() / 2), int(card.center().y())));
    EXPECT_TRUE(QmlScene::processUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_FALSE(scene->root()->property("selection").isValid());
    EXPECT_EQ(scene->find("programmeDetailView"), nullptr);
}

TEST_F(GuideViewQml, ALongChannelNameStaysInsideItsCellOfTheColumn) {
    Channel channel = model(abcAlpha);
    channel.name = "Sky Sports Main Event With A Name Long Enough To Need Four Lines In The Column";
    channel.logoURL.reset();
    ASSERT_TRUE(scene->load(
        "import Taloven\nDailyChannelProgrammeGuideView { sectionName: \"Sport\"; channels: [] }"));
    scene->root()->setProperty("channels", QVariantList{QVariant::fromValue(channel)});
    ASSERT_TRUE(QmlScene::processUntil([&] { return scene->find("liveChannelName") != nullptr; }));
    auto* cell = scene->find("guideChannelCell");
    auto* name = scene->find("liveChannelName");
    ASSERT_TRUE(QmlScene::processUntil([&] { return name->property("text").toString() == channel.name; }));
    EXPECT_LE(name->property("lineCount").toInt(), 2);
    EXPECT_TRUE(name->property("truncated").toBool());
    const auto top = name->mapToItem(cell, QPointF(0, 0)).y();
    EXPECT_GE(top, 0);
    EXPECT_LE(top + name->height(), cell->height());
}

// The lines that the text takes when wrapped at word boundaries to that width.
int wrappedLines(QFont font, int pixelSize, double width, const QString& text) {
    font.setPixelSize(pixelSize);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (auto line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

TEST_F(GuideViewQml, AChannelNameShrinksToFitTwoLinesBeforeItIsCut) {
    Channel channel = model(abcAlpha);
    channel.logoURL.reset();
    ASSERT_TRUE(scene->load(
        "import Taloven\nDailyChannelProgrammeGuideView { sectionName: \"Sport\"; channels: [] }"));
    scene->root()->setProperty("channels", QVariantList{QVariant::fromValue(channel)});
    ASSERT_TRUE(QmlScene::processUntil([&] { return scene->find("liveChannelName") != nullptr; }));
    auto* name = scene->find("liveChannelName");
    ASSERT_TRUE(QmlScene::processUntil([&] { return name->width() > 0; }));
    const auto font = name->property("font").value<QFont>();
    const int full = font.pixelSize();
    const int smallest = name->property("minimumPixelSize").toInt();
    EXPECT_GE(smallest, 0.8 * full);
    EXPECT_LT(smallest, full);

    // Names built from these words, the shortest that meets the condition (measured in the label's
    // font and width, with a pixel to spare).
    const QStringList words{"Sky",    "Sports", "Main", "Event", "Extra", "Plus",
                            "Cinema", "Drama",  "Kids", "World", "Prime", "Gold"};
    const auto shortest = [&](const std::function<bool(const QString&)>& condition) {
        for (int count = 1; count <= words.size(); ++count) {
            const auto candidate = QStringList(words.mid(0, count)).join(' ');
            if (condition(candidate)) {
                return candidate;
            }
        }
        return QString();
    };
    const auto show = [&](const QString& text) {
        channel.name = text;
        scene->root()->setProperty("channels", QVariantList{QVariant::fromValue(channel)});
        EXPECT_TRUE(QmlScene::processUntil([&] {
            name = scene->find("liveChannelName");
            return name && name->property("text").toString() == text;
        }));
    };

    // Three lines at full size, two once shrunk: shrunk, not cut.
    const auto shrinking = shortest([&](const QString& text) {
        return wrappedLines(font, full, name->width(), text) >= 3 &&
               wrappedLines(font, smallest + 1, name->width(), text) <= 2;
    });
    ASSERT_FALSE(shrinking.isEmpty()) << "no name fits two lines only once shrunk, at " << name->width();
    show(shrinking);
    EXPECT_FALSE(name->property("truncated").toBool()) << shrinking.toStdString();
    EXPECT_LE(name->property("lineCount").toInt(), 2);

    // Two lines at full size (one once shrunk): it keeps its size and its two lines.
    const auto twoLines = shortest([&](const QString& text) {
        return wrappedLines(font, full, name->width() - 1, text) == 2 &&
               wrappedLines(font, full, name->width() + 1, text) == 2 &&
               wrappedLines(font, smallest, name->width(), text) == 1;
    });
    ASSERT_FALSE(twoLines.isEmpty()) << "no name of two lines fits one once shrunk, at " << name->width();
    show(twoLines);
    EXPECT_FALSE(name->property("truncated").toBool()) << twoLines.toStdString();
    EXPECT_EQ(name->property("lineCount").toInt(), 2) << twoLines.toStdString();

    auto* cell = scene->find("guideChannelCell");
    const auto top = name->mapToItem(cell, QPointF(0, 0)).y();
    EXPECT_GE(top, 0);
    EXPECT_LE(top + name->height(), cell->height());
}

// Loads the guide of those channels and gives its view-model once the load has answered.
DailyChannelProgrammeGuideViewModel* showGuide(QmlScene& scene, const QString& title,
                                               const std::vector<Channel>& channels) {
    if (!scene.load(QStringLiteral(
            "import Taloven\nDailyChannelProgrammeGuideView { sectionName: \"\"; channels: [] }"))) {
        return nullptr;
    }
    scene.root()->setProperty("sectionName", title);
    QVariantList list;
    for (const auto& channel : channels) {
        list.append(QVariant::fromValue(channel));
    }
    scene.root()->setProperty("channels", list);
    auto* guide = scene.root()->property("viewModel").value<DailyChannelProgrammeGuideViewModel*>();
    QMetaObject::invokeMethod(guide, "loadProgrammes");
    if (!QmlScene::processUntil([&] { return guide->channelsAndProgrammes().size() == channels.size(); })) {
        return nullptr;
    }
    return guide;
}

TEST_F(GuideViewQml, TheFillerUnderTheRowsFollowsTheChannelsThatTheLoadFindsEmpty) {
    insertHourlyDay();
    const struct {
        int silent;
        double filler;
    } cases[] = {{0, 730}, {1, 670}, {13, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.silent);
        std::vector<Channel> channels{hourlyChannel()};
        for (int i = 1; i <= c.silent; ++i) {
            channels.push_back(silentChannel(i));
        }
        ASSERT_TRUE(scene->load(
            "import Taloven\nDailyChannelProgrammeGuideView { sectionName: \"News\"; channels: [] }"));
        auto* grid = scene->find("guideGrid");
        // A grid 700 high.
        scene->root()->setHeight(scene->root()->height() - grid->height() + 700);
        ASSERT_EQ(grid->height(), 700);
        QVariantList list;
        for (const auto& channel : channels) {
            list.append(QVariant::fromValue(channel));
        }
        scene->root()->setProperty("channels", list);
        auto* filler = scene->find("guideFiller");
        ASSERT_NE(filler, nullptr);
        EXPECT_EQ(filler->height(), 730) << "nothing loaded yet";

        auto* guide = scene->root()->property("viewModel").value<DailyChannelProgrammeGuideViewModel*>();
        QMetaObject::invokeMethod(guide, "loadProgrammes");
        ASSERT_TRUE(
            QmlScene::processUntil([&] { return guide->channelsAndProgrammes().size() == channels.size(); }));
        EXPECT_EQ(filler->height(), c.filler);
    }
}

TEST_F(GuideViewQml, ALongTitleShrinksToTheRoomBetweenTheButtons) {
    const QString longTitle = QStringLiteral(
        "Regional News, Weather and Current Affairs From Every Corner Of The Country And Beyond");
    const struct {
        QString title;
        bool elided;
    } cases[] = {{QStringLiteral("News"), false}, {longTitle, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        ASSERT_NE(showGuide(*scene, c.title, {hourlyChannel()}), nullptr);
        auto* title = scene->find("guideTitle");
        auto* close = scene->find("guideCloseButton");
        auto* now = scene->find("guideNowButton");
        ASSERT_NE(title, nullptr);
        const auto inScene = [](QQuickItem* item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        const auto text = inScene(title);
        EXPECT_GE(text.left(), inScene(close).right());
        EXPECT_LE(text.right(), inScene(now).left());
        EXPECT_LE(title->property("paintedWidth").toReal(), title->width());
        EXPECT_EQ(title->property("truncated").toBool(), c.elided);
        // Centred in the bar whatever its length.
        EXPECT_NEAR(text.center().x(), scene->window().width() / 2.0, 1);
        if (c.elided) {
            const auto picture = scene->window().grabWindow();
            ASSERT_FALSE(picture.isNull());
            const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", m_root.path());
            EXPECT_TRUE(picture.save(QDir(folder).filePath("guide-long-title.png")));
        }
    }
}

TEST_F(GuideViewQml, NowGlidesToTheProgrammeOnAirAcrossAndDown) {
    insertHourlyDay();
    // The channel with programmes last, below the visible rows.
    std::vector<Channel> channels;
    for (int i = 1; i <= 12; ++i) {
        channels.push_back(silentChannel(i));
    }
    channels.push_back(hourlyChannel());
    auto* guide = showGuide(*scene, QStringLiteral("News"), channels);
    ASSERT_NE(guide, nullptr);
    // Half past noon: the programme of 12:00 is on air, whatever the time the test runs.
    guide->setClock([this] { return dayStart.addSecs(12 * 3600 + 1800); });
    const auto onAir = dayStart.addSecs(12 * 3600).toString("HH:mm");
    auto* grid = scene->find("guideGrid");
    const QPointF start(grid->property("contentX").toReal(), grid->property("contentY").toReal());
    const auto position = [&] {
        return QPointF(grid->property("contentX").toReal(), grid->property("contentY").toReal());
    };

    testsupport::ManualAnimationDriver driver;
    auto* now = scene->find("guideNowButton");
    QTest::mouseClick(&scene->window(), Qt::LeftButton, {},
                      now->mapToScene({now->width() / 2, now->height() / 2}).toPoint());
    // No jump: both axes are still where they were.
    EXPECT_EQ(position().x(), start.x());
    EXPECT_EQ(position().y(), start.y());

    // Part way through, both axes are between where they were and where they go.
    driver.advanceBy(std::chrono::milliseconds(100));
    const auto partWay = position();
    EXPECT_GT(partWay.x(), start.x());
    EXPECT_GT(partWay.y(), start.y());
    for (int frame = 0; frame < 60; ++frame) {
        driver.advanceBy(std::chrono::milliseconds(16));
    }
    const auto end = position();
    EXPECT_GT(end.x(), partWay.x());
    EXPECT_GT(end.y(), partWay.y());
    QCoreApplication::processEvents();

    // There: the trailing edge of the cell on air meets the trailing edge of the grid, and its row
    // is in view below the ruler.
    QQuickItem* cell = nullptr;
    std::vector<QQuickItem*> cells;
    collect(scene->window().contentItem(), QStringLiteral("programmeCell"), cells);
    for (auto* candidate : cells) {
        if (candidate->property("modelData").toMap().value("title").toString() == onAir) {
            cell = candidate;
        }
    }
    ASSERT_NE(cell, nullptr);
    const auto area = cell->mapRectToItem(grid, QRectF(0, 0, cell->width(), cell->height()));
    EXPECT_NEAR(area.right(), grid->width(), 1);
    EXPECT_GE(area.top(), 30);
    EXPECT_LE(area.bottom(), grid->height());
}

} // namespace
} // namespace storestests
