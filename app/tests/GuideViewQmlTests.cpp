// The daily guide, the programme details and the event editor offscreen, over the real programmes
// store and the calendar's double: rows, a tap that opens the details, and a reminder saved.
#include "ChannelsViewFixture.hpp"
#include "app/Stores/ChannelImageStore.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "app/Views/Guide/DailyChannelProgrammeGuideViewModel.hpp"
#include "database/ProgrammeDao.hpp"
#include "platform/calendar/MemoryCalendar.hpp"
#include "support/FocusMarkPicture.hpp"
#include "support/ManualAnimationDriver.hpp"
#include "support/QmlScene.hpp"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>

namespace storestests {
namespace {

using testsupport::QmlScene;

QStringList cellTitles(QmlScene& scene);

class GuideViewQml : public ChannelsViewFixture {
protected:
    GuideViewQml() {
        const auto start = QDateTime::currentDateTime().addSecs(3600);
        const TVKDB::ProgrammeDao row(TVKDB::Uuid::random(), "abc", "Later Today",
                                      TVKDB::Date(std::chrono::seconds(start.toSecsSinceEpoch())),
                                      TVKDB::Date(std::chrono::seconds(start.toSecsSinceEpoch() + 1800)),
                                      false, "A summary", std::nullopt, std::nullopt);
        appDatabase->write([&](platform::sql::Database& c) {
            TVKDB::ProgrammeDao::insertBatch({row}, c);
            c.execute("UPDATE DbChannel SET LogoUrl=NULL");
        });
        AppStores stores;
        stores.programmesStore = &programmes;
        stores.channelsStore = &channelsStore;
        stores.channelImageStore = &imageStore;
        scene = std::make_unique<QmlScene>(stores, QSize(800, 600));
        scene->environment().setScreenReporter(&screenReporter);
        scene->environment().setCalendar(&calendar);
    }

    // Hourly programmes over the whole of today for the channel "abc" (hourlyChannel()).
    void insertHourlyDay() {
        const auto dayEnd = dayStart.date().addDays(1).startOfDay();
        for (auto start = dayStart; start < dayEnd; start = start.addSecs(3600)) {
            hourly.emplace_back(TVKDB::Uuid::random(), "abc", start.toString("HH:mm").toStdString(),
                                TVKDB::Date(std::chrono::seconds(start.toSecsSinceEpoch())),
                                TVKDB::Date(std::chrono::seconds(start.toSecsSinceEpoch() + 3600)), false,
                                std::nullopt, std::nullopt, std::nullopt);
        }
        appDatabase->write([&](platform::sql::Database& c) {
            c.execute("DELETE FROM DbProgramme");
            TVKDB::ProgrammeDao::insertBatch(hourly, c);
        });
    }

    Channel hourlyChannel() const {
        Channel channel = model(abcAlpha);
        channel.indexableName = "abc";
        channel.logoURL.reset();
        return channel;
    }

    // A channel without programmes.
    Channel silentChannel(int number) const {
        Channel channel = hourlyChannel();
        channel.id = QUuid::createUuid();
        channel.name = QStringLiteral("Silent %1").arg(number);
        channel.indexableName = QStringLiteral("nothing%1").arg(number);
        return channel;
    }

    // The hourly day of one channel, in the guide.
    void showHourlyDay() {
        insertHourlyDay();
        const Channel channel = hourlyChannel();
        ASSERT_TRUE(scene->load(
            "import Taloven\nDailyChannelProgrammeGuideView { sectionName: \"News\"; channels: [] }"));
        scene->root()->setProperty("channels", QVariantList{QVariant::fromValue(channel)});
        hourlyGuide = scene->root()->property("viewModel").value<DailyChannelProgrammeGuideViewModel*>();
        QMetaObject::invokeMethod(hourlyGuide, "loadProgrammes");
        ASSERT_TRUE(QmlScene::processUntil([&] { return !cellTitles(*scene).isEmpty(); }));
        hourlyGrid = scene->find("guideGrid");
    }

    ProgrammesStore programmes{*database};
    ChannelImageStore imageStore{m_root.filePath("images").toStdString()};
    platform::calendar::MemoryCalendar calendar;
    std::unique_ptr<QmlScene> scene;
    const QDateTime dayStart = QDate::currentDate().startOfDay();
    std::vector<TVKDB::ProgrammeDao> hourly;
    DailyChannelProgrammeGuideViewModel* hourlyGuide = nullptr;
    QQuickItem* hourlyGrid = nullptr;
};

void collect(QQuickItem* item, const QString& name, std::vector<QQuickItem*>& found) {
    if (item->objectName() == name) {
        found.push_back(item);
    }
    for (auto* child : item->childItems()) {
        collect(child, name, found);
    }
}

// The titles of the programme cells made now.
QStringList cellTitles(QmlScene& scene) {
    std::vector<QQuickItem*> cells;
    collect(scene.window().contentItem(), QStringLiteral("programmeCell"), cells);
    QStringList titles;
    for (auto* cell : cells) {
        titles.append(cell->property("modelData").toMap().value("title").toString());
    }
    titles.sort();
    return titles;
}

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
    const auto frameOf = [](QQuickItem* control) -> QQuickItem* {
        for (auto* child : control->childItems()) {
            if (child->inherits("QQuickRectangle") && child->isVisible()) {
                return child;
            }
        }
        return nullptr;
    };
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
            EXPECT_TRUE(
                testsupport::showsFocusFrame(picture, frameOf(scene->find(QString::fromLatin1(name)))))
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
    const auto frameOf = [](QQuickItem* control) -> QQuickItem* {
        for (auto* child : control->childItems()) {
            if (child->inherits("QQuickRectangle") && child->isVisible()) {
                return child;
            }
        }
        return nullptr;
    };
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
        EXPECT_TRUE(testsupport::showsFocusFrame(picture, frameOf(scene->find("addReminderButton"))));
        press(Qt::Key_Return);
        ASSERT_TRUE(QmlScene::processUntil([&] { return openEditor() != nullptr; }));
        for (const char* name : {"eventCancelButton", "eventSaveButton"}) {
            while (focused() != name) {
                press(Qt::Key_Tab);
            }
            picture = scene->window().grabWindow();
            keep(picture, QString::fromLatin1(name));
            EXPECT_TRUE(
                testsupport::showsFocusFrame(picture, frameOf(scene->find(QString::fromLatin1(name)))))
                << name;
        }
    }
}
} // namespace
} // namespace storestests
