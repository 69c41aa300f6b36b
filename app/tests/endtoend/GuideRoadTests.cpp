// The guide as a user meets it: a playlist added by its address brings a guide update from the
// backend, the section's live rows show the programme on air and the next one, the daily guide
// jumps to the programme on air, and a reminder of a later programme is stored in the calendar file
// of the data folder and found again.
#include "EndToEndApp.hpp"
#include "GuideDates.hpp"
#include "LoopbackWorld.hpp"
#include "PlaylistsScreen.hpp"
#include "WindowDriver.hpp"
#include "app/Views/Channels/Live/LiveChannelListItemModel.hpp"
#include "platform/calendar/ICalendarFile.hpp"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

using endtoend::backendDate;
using endtoend::EndToEndApp;
using endtoend::LoopbackWorld;
using endtoend::PlaylistsScreen;
using endtoend::useZoneAtNoon;
using endtoend::WindowDriver;

// A row's line as the row writes it: the start as a short local time, a blank and the title.
QString line(const QDateTime& start, const char* title) {
    return LiveChannelListItemModel::shortTime(start) + QLatin1Char(' ') + QLatin1String(title);
}

// Today's programmes around now: on News One the programme on air and a later one (short, so that
// both start within today), on Sport One only the one on air, nothing on Weather Now.
struct TodaysGuide {
    QDateTime now = QDateTime::currentDateTime();
    QDateTime onAirStart = std::max(now.addSecs(-20 * 60), now.date().startOfDay());
    QDateTime laterStart = now.addSecs(3 * 60);
    QDateTime laterEnd = now.addSecs(33 * 60);

    std::string answer() const {
        return nlohmann::json::array({
                                         {{"indexableName", "news.one"},
                                          {"startDate", backendDate(onAirStart)},
                                          {"endDate", backendDate(laterStart)},
                                          {"title", "Evening News"},
                                          {"summary", "The day's headlines"}},
                                         {{"indexableName", "news.one"},
                                          {"startDate", backendDate(laterStart)},
                                          {"endDate", backendDate(laterEnd)},
                                          {"title", "Weather"},
                                          {"subtitle", "The week ahead"},
                                          {"summary", "Rain in the north, sun in the south."}},
                                         {{"indexableName", "sport.one"},
                                          {"startDate", backendDate(onAirStart)},
                                          {"endDate", backendDate(now.addSecs(90 * 60))},
                                          {"title", "Match Day"}},
                                     })
            .dump();
    }
};

// Drags the flickable by `by` (its content follows the pointer) and lets go without flinging it.
void drag(WindowDriver& driver, QQuickItem* flickable, QPoint by) {
    auto& window = driver.window();
    const auto start =
        flickable->mapToScene(QPointF(flickable->width() / 2, flickable->height() / 4)).toPoint();
    QTest::mousePress(&window, Qt::LeftButton, {}, start);
    constexpr int steps = 20;
    for (int step = 1; step <= steps; ++step) {
        QTest::mouseMove(&window, start + by * step / steps, 20);
    }
    // Held still before the release: no speed is left to fling with.
    QTest::mouseRelease(&window, Qt::LeftButton, {}, start + by, 300);
    WindowDriver::waitUntil([&] { return !flickable->property("moving").toBool(); });
}

class GuideRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The later programme must start within today, whatever the hour: the process takes a zone
        // whose local time is about noon now.
        useZoneAtNoon();
        ASSERT_GE(QTime::currentTime(), QTime(11, 0));
        ASSERT_LE(QTime::currentTime(), QTime(13, 0));
        guide = TodaysGuide{};
        const auto stream = [&](const char* path) {
            return world.url(path) + "\n";
        };
        world.servePlaylist("/playlists/home.m3u",
                            "#EXTM3U\n"
                            "#EXTINF:-1 tvg-id=\"news.one\" group-title=\"News\",News One\n" +
                                stream("/live/news-one") +
                                "#EXTINF:-1 tvg-id=\"sport.one\" group-title=\"News\",Sport One\n" +
                                stream("/live/sport-one") +
                                "#EXTINF:-1 tvg-id=\"weather.now\" group-title=\"News\",Weather Now\n" +
                                stream("/live/weather-now"));
        world.answerBackend("/api/programme/channels", guide.answer());
        // The rows' logos: the backend's pictures by guide name.
        world.servePicture("/api/picon/channel", 0x1565c0);
        e2e = std::make_unique<EndToEndApp>(world);
        ASSERT_TRUE(e2e->started());
    }

    // The live row of that channel in the section's list.
    QQuickItem* liveRow(const QString& name) const {
        QQuickItem* found = nullptr;
        WindowDriver::waitUntil([&] {
            for (auto* row : e2e->driver().findAll(QStringLiteral("liveRow"))) {
                if (WindowDriver::findTextIn(row, name)) {
                    found = row;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    static QString textIn(QQuickItem* scope, const char* name) {
        auto* label = WindowDriver::findIn(scope, QString::fromLatin1(name));
        return label ? label->property("text").toString() : QString();
    }
    // The guide's cell of that programme.
    QQuickItem* programmeCell(const QString& title) const {
        for (auto* cell : e2e->driver().findAll(QStringLiteral("programmeCell"))) {
            if (cell->property("modelData").toMap().value(QStringLiteral("title")).toString() == title) {
                return cell;
            }
        }
        return nullptr;
    }

    LoopbackWorld world;
    TodaysGuide guide;
    std::unique_ptr<EndToEndApp> e2e;
};

TEST_F(GuideRoad, TheGuideReachesTheRowsAndTheDailyGuideWhoseReminderIsFoundAgain) {
    auto& window = e2e->driver();
    PlaylistsScreen playlists(window);

    // Added by its address, the playlist's channels get their guide from the backend; the update
    // tells of its start and end.
    ASSERT_TRUE(playlists.addByAddress(QStringLiteral("Home"),
                                       QString::fromStdString(world.url("/playlists/home.m3u"))));
    ASSERT_TRUE(playlists.waitForStatusLine(QStringLiteral("Home"), QStringLiteral("3 channels")));
    ASSERT_TRUE(world.waitForRequestsTo("/api/programme/channels"));
    const auto question = world.requestsTo("/api/programme/channels").front();
    EXPECT_EQ(question.header("Authorization"), "Basic YXBpOnRlc3Q=");
    auto names = nlohmann::json::parse(question.body).at("channels").get<std::vector<std::string>>();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"news.one", "sport.one", "weather.now"}));
    auto* notifications = e2e->platform().notifications;
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return notifications->added().size() == 2; }));

    // The section's rows: the programme on air and the next one under each name that has them.
    ASSERT_TRUE(playlists.open(QStringLiteral("Home")));
    ASSERT_TRUE(window.clickTextIn(QStringLiteral("splitSections"), QStringLiteral("News")));
    auto* news = liveRow(QStringLiteral("News One"));
    ASSERT_NE(news, nullptr);
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return !textIn(news, "liveChannelNextProgramme").isEmpty(); }));
    EXPECT_EQ(textIn(news, "liveChannelCurrentProgramme"), line(guide.onAirStart, "Evening News"));
    EXPECT_EQ(textIn(news, "liveChannelNextProgramme"), line(guide.laterStart, "Weather"));
    auto* sport = liveRow(QStringLiteral("Sport One"));
    ASSERT_NE(sport, nullptr);
    ASSERT_TRUE(
        WindowDriver::waitUntil([&] { return !textIn(sport, "liveChannelCurrentProgramme").isEmpty(); }));
    EXPECT_EQ(textIn(sport, "liveChannelCurrentProgramme"), line(guide.onAirStart, "Match Day"));
    EXPECT_TRUE(textIn(sport, "liveChannelNextProgramme").isEmpty());
    auto* weather = liveRow(QStringLiteral("Weather Now"));
    ASSERT_NE(weather, nullptr);
    EXPECT_TRUE(textIn(weather, "liveChannelCurrentProgramme").isEmpty());
    EXPECT_TRUE(world.waitForRequestsTo("/api/picon/channel", 3));
    window.savePicture(QStringLiteral("road-guide-rows"), e2e->root());

    // The daily guide of the section's live channels, moved to the programme on air: its end shows
    // beside the channel column.
    ASSERT_TRUE(window.click(QStringLiteral("channelsGuideButton")));
    auto* guideView = window.waitFor(QStringLiteral("dailyChannelProgrammeGuideView"));
    ASSERT_NE(guideView, nullptr);
    ASSERT_TRUE(
        WindowDriver::waitUntil([&] { return window.findAll(QStringLiteral("guideRow")).size() == 3; }));
    EXPECT_NE(WindowDriver::findTextIn(guideView, QStringLiteral("News")), nullptr)
        << "titled by the section";
    auto* grid = window.find(QStringLiteral("guideGrid"));
    ASSERT_NE(grid, nullptr);
    // Cells are made near the part of the day in view: the three programmes once it shows now.
    ASSERT_TRUE(window.click(QStringLiteral("guideNowButton")));
    ASSERT_TRUE(
        WindowDriver::waitUntil([&] { return window.findAll(QStringLiteral("programmeCell")).size() == 3; }));
    auto* onAir = programmeCell(QStringLiteral("Evening News"));
    ASSERT_NE(onAir, nullptr);
    const auto trailingEdge = [&] {
        return onAir->mapToItem(grid, QPointF(onAir->width(), 0)).x();
    };
    ASSERT_TRUE(WindowDriver::waitUntil([&] {
        return trailingEdge() > 200 && trailingEdge() <= grid->width() + 1;
    })) << trailingEdge();
    window.savePicture(QStringLiteral("road-guide-daily"), e2e->root());

    // The later programme's details, dragged into view, and a reminder through the event editor.
    auto* later = programmeCell(QStringLiteral("Weather"));
    ASSERT_NE(later, nullptr);
    const auto laterCentre = later->mapToItem(grid, QPointF(later->width() / 2, 0)).x();
    if (laterCentre > grid->width() - 40) {
        drag(window, grid, QPoint(-int(laterCentre - grid->width() / 2), 0));
    }
    ASSERT_TRUE(window.click(later));
    ASSERT_NE(window.waitFor(QStringLiteral("programmeDetailView")), nullptr);
    EXPECT_EQ(window.textOf(QStringLiteral("programmeTitle")), QStringLiteral("Weather"));
    EXPECT_EQ(window.textOf(QStringLiteral("programmeSubtitle")), QStringLiteral("The week ahead"));
    ASSERT_TRUE(window.click(QStringLiteral("addReminderButton")));
    ASSERT_NE(window.waitForText(QStringLiteral("New Event")), nullptr);
    EXPECT_EQ(window.textOf(QStringLiteral("eventTitleField")), QStringLiteral("News One: Weather"));
    window.savePicture(QStringLiteral("road-guide-editor"), e2e->root());
    ASSERT_TRUE(window.click(QStringLiteral("eventSaveButton")));
    ASSERT_NE(window.waitForText(QStringLiteral("Reminder created")), nullptr);

    // Stored in the calendar file of the data folder: the programme's span, its summary, an alarm
    // a quarter of an hour before, and the link that plays the channel.
    platform::calendar::ICalendarFile calendar(
        QDir(e2e->app().platform().folders.data).filePath("Taloven.ics"));
    const auto events = calendar.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].title, QStringLiteral("News One: Weather"));
    EXPECT_EQ(events[0].start.toSecsSinceEpoch(), guide.laterStart.toSecsSinceEpoch());
    EXPECT_EQ(events[0].end.toSecsSinceEpoch(), guide.laterEnd.toSecsSinceEpoch());
    EXPECT_EQ(events[0].notes, QStringLiteral("Rain in the north, sun in the south."));
    ASSERT_TRUE(events[0].alarm);
    EXPECT_EQ(events[0].alarm->toSecsSinceEpoch(), guide.laterStart.toSecsSinceEpoch() - 15 * 60);
    const auto channelId = e2e->read([](platform::sql::Database& database) {
        return database.fetchAll<std::string>("SELECT Id FROM DbChannel WHERE Name = 'News One'");
    });
    ASSERT_EQ(channelId.size(), 1u);
    EXPECT_EQ(events[0].url, "taloven://play?channelId=" + QString::fromStdString(channelId[0]).toUpper());
    window.savePicture(QStringLiteral("road-guide-created"), e2e->root());
    // Its "Ok" closes the details too.
    ASSERT_TRUE(window.click(QStringLiteral("alertAccept")));
    ASSERT_TRUE(window.waitForGone(QStringLiteral("programmeDetailView")));

    // The same programme again: its reminder is found and opened as stored, with its Delete.
    ASSERT_TRUE(window.click(later));
    ASSERT_TRUE(window.click(QStringLiteral("addReminderButton")));
    ASSERT_NE(window.waitForText(QStringLiteral("Edit Event")), nullptr);
    EXPECT_EQ(window.textOf(QStringLiteral("eventTitleField")), QStringLiteral("News One: Weather"));
    EXPECT_NE(window.find(QStringLiteral("eventDeleteButton")), nullptr);
    ASSERT_TRUE(window.click(QStringLiteral("eventCancelButton")));
    ASSERT_TRUE(window.waitForGone(QStringLiteral("eventTitleField")));
    EXPECT_EQ(calendar.events().size(), 1u);

    // The details stay until closed; then the guide closes with its own button.
    ASSERT_NE(window.find(QStringLiteral("programmeDetailView")), nullptr);
    ASSERT_TRUE(window.activate());
    window.key(Qt::Key_Escape);
    ASSERT_TRUE(window.waitForGone(QStringLiteral("programmeDetailView")));
    ASSERT_TRUE(window.click(QStringLiteral("guideCloseButton")));
    ASSERT_TRUE(window.waitForGone(QStringLiteral("dailyChannelProgrammeGuideView")));
    EXPECT_TRUE(e2e->platform().crashReporter->captured().empty());
}

} // namespace
