// The guide as a user meets it: a playlist added by its address brings a guide update from the
// backend, the section's live rows show the programme on air and the next one, the daily guide
// jumps to the programme on air, and a reminder of a later programme is stored in the calendar file
// of the data folder and found again.
#include "ScratchDriver.hpp"
#include "app/Views/Channels/Live/LiveChannelListItemModel.hpp"
#include "backend/ISO8601DateCoding.hpp"
#include "platform/calendar/ICalendarFile.hpp"

#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <httplib.h>
#include <nlohmann/json.hpp>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using platform::http::testing::ScriptedAnswer;

std::string iso(const QDateTime& date) {
    return TVKAPI::ISO8601DateCoding::format(TVKAPI::Date(std::chrono::seconds(date.toSecsSinceEpoch())));
}

QString shortTime(const QDateTime& date) {
    return LiveChannelListItemModel::shortTime(date);
}

std::string png(QColor colour) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The day's programmes around now: on News One the programme on air and a later one (short, so that
// both stay within today), on Sport One only the one on air, nothing on Weather Now.
struct Programmes {
    QDateTime now = QDateTime::currentDateTime();
    QDateTime onAirStart = std::max(now.addSecs(-20 * 60), now.date().startOfDay());
    QDateTime laterStart = now.addSecs(3 * 60);
    QDateTime laterEnd = now.addSecs(33 * 60);

    nlohmann::json answer() const {
        return nlohmann::json::array({
            {{"indexableName", "news.one"},
             {"startDate", iso(onAirStart)},
             {"endDate", iso(laterStart)},
             {"title", "Evening News"},
             {"summary", "The day's headlines"}},
            {{"indexableName", "news.one"},
             {"startDate", iso(laterStart)},
             {"endDate", iso(laterEnd)},
             {"title", "Weather"},
             {"subtitle", "The week ahead"},
             {"summary", "Rain in the north, sun in the south."}},
            {{"indexableName", "sport.one"},
             {"startDate", iso(onAirStart)},
             {"endDate", iso(now.addSecs(90 * 60))},
             {"title", "Match Day"}},
        });
    }
};

// Waits out the last minutes of the day and its first seconds, when the later programme could not
// start within today.
void awayFromMidnight() {
    scratch::waitUntil(
        [] {
            const auto time = QTime::currentTime();
            return time > QTime(0, 0, 10) && time < QTime(23, 55);
        },
        6 * 60 * 1000);
}

class GuideRoad : public scratch::App {
protected:
    GuideRoad() {
        const std::string streams = server.url("/live/");
        playlistText = "#EXTM3U\n"
                       "#EXTINF:-1 tvg-id=\"news.one\" group-title=\"News\",News One\n" +
                       streams + "news-one\n" +
                       "#EXTINF:-1 tvg-id=\"sport.one\" group-title=\"News\",Sport One\n" + streams +
                       "sport-one\n" + "#EXTINF:-1 tvg-id=\"weather.now\" group-title=\"News\",Weather Now\n" +
                       streams + "weather-now\n";
        server.route("/home.m3u", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(playlistText, "audio/x-mpegurl");
        });
        server.route("/api/programme/channels", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(guide.answer().dump(), "application/json");
        });
        server.route("/api/picon/channel", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(png(QColor("#1565c0")), "image/png");
        });
    }

    void addPlaylist(const QString& name, const QString& address) {
        click(waitFor("addPlaylistMenuButton"));
        click(waitFor("addViaURL"));
        ASSERT_TRUE(scratch::waitUntil([&] { return !popupOpen("addPlaylistMenu"); }));
        auto* sheet = waitFor("nameField");
        ASSERT_NE(sheet, nullptr);
        typeInto(sheet, name);
        typeInto(waitFor("urlField"), address);
        click(waitFor("formDone"));
        ASSERT_TRUE(scratch::waitUntil([&] { return !popupOpen("addByURLSheet") && !popupOpen("addPlaylistMenu"); }));
    }

    QQuickItem* liveRow(const QString& name) {
        QQuickItem* found = nullptr;
        scratch::waitUntil([&] {
            for (auto* row : all("liveRow")) {
                auto* label = visible("liveChannelName", row);
                if (label && label->property("text").toString() == name) {
                    found = row;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    QString line(QQuickItem* row, const char* name) {
        auto* label = visible(QString::fromLatin1(name), row);
        return label ? label->property("text").toString() : QString();
    }

    std::string playlistText;
    Programmes guide;
};

TEST_F(GuideRoad, TheGuideArrivesShowsInTheRowsAndTheDailyGuideKeepsAReminder) {
    awayFromMidnight();
    guide = Programmes{};
    show();

    // A playlist added by its address: once stored, the guide update asks the backend for its
    // channels' programmes and says so at its start and end.
    addPlaylist("Home", QString::fromStdString(server.url("/home.m3u")));
    ASSERT_TRUE(scratch::waitUntil([&] { return platform.notifications->added().size() == 2; }));
    const auto requests = server.requests();
    const auto asked = std::find_if(requests.begin(), requests.end(),
                                    [](const auto& request) { return request.path == "/api/programme/channels"; });
    ASSERT_NE(asked, requests.end());
    EXPECT_EQ(asked->header("Authorization"), "Basic YXBpOnRlc3Q=");
    auto names = nlohmann::json::parse(asked->body).at("channels").get<std::vector<std::string>>();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"news.one", "sport.one", "weather.now"}));

    // The section's live rows: the programme on air and the next one under the name.
    auto* playlistRow = waitFor("playlistRow_Home");
    ASSERT_NE(playlistRow, nullptr);
    // Stored and read back: the row can be chosen.
    ASSERT_TRUE(scratch::waitUntil([&] {
        playlistRow = waitFor("playlistRow_Home");
        return playlistRow && playlistRow->property("isSelectable").toBool();
    }));
    click(playlistRow);
    click(waitFor("sectionRow_0"));
    auto* news = liveRow("News One");
    ASSERT_NE(news, nullptr);
    ASSERT_TRUE(scratch::waitUntil([&] { return !line(news, "liveChannelNextProgramme").isEmpty(); }));
    EXPECT_EQ(line(news, "liveChannelCurrentProgramme"), shortTime(guide.onAirStart) + " Evening News");
    EXPECT_EQ(line(news, "liveChannelNextProgramme"), shortTime(guide.laterStart) + " Weather");
    auto* sport = liveRow("Sport One");
    ASSERT_NE(sport, nullptr);
    ASSERT_TRUE(scratch::waitUntil([&] { return !line(sport, "liveChannelCurrentProgramme").isEmpty(); }));
    EXPECT_EQ(line(sport, "liveChannelCurrentProgramme"), shortTime(guide.onAirStart) + " Match Day");
    EXPECT_TRUE(line(sport, "liveChannelNextProgramme").isEmpty());
    auto* weather = liveRow("Weather Now");
    ASSERT_NE(weather, nullptr);
    EXPECT_TRUE(line(weather, "liveChannelCurrentProgramme").isEmpty());
    grab("guide-road-rows.png");

    // The daily guide of the section's live channels, moved to the programme on air.
    click(waitFor("channelsGuideButton"));
    auto* guideView = waitFor("dailyChannelProgrammeGuideView");
    ASSERT_NE(guideView, nullptr);
    ASSERT_TRUE(scratch::waitUntil([&] { return all("programmeCell", guideView).size() == 3u; }));
    auto* grid = waitFor("guideGrid", guideView);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(all("guideRow", guideView).size(), 3u);
    click(waitFor("guideNowButton", guideView));
    QQuickItem* onAir = nullptr;
    for (auto* cell : all("programmeCell", guideView)) {
        if (cell->property("modelData").toMap().value("title").toString() == "Evening News") {
            onAir = cell;
        }
    }
    ASSERT_NE(onAir, nullptr);
    // Its trailing edge in view, to the right of the sticky channel column.
    const auto inView = [&] {
        const auto trailing = onAir->mapToItem(grid, QPointF(onAir->width(), 0)).x();
        return trailing > 200 && trailing <= grid->width() + 1;
    };
    ASSERT_TRUE(scratch::waitUntil(inView)) << onAir->mapToItem(grid, QPointF(onAir->width(), 0)).x();
    grab("guide-road-daily-guide.png");

    // A reminder of the later programme, through the details and the event editor.
    QQuickItem* later = nullptr;
    for (auto* cell : all("programmeCell", guideView)) {
        if (cell->property("modelData").toMap().value("title").toString() == "Weather") {
            later = cell;
        }
    }
    ASSERT_NE(later, nullptr);
    // Scrolled into view as a user drags the grid.
    const auto laterCentre = later->mapToItem(grid, QPointF(later->width() / 2, 0)).x();
    if (laterCentre > grid->width() - 20) {
        drag(grid, QPoint(-int(laterCentre - grid->width() / 2 - 100), 0));
    }
    click(later);
    auto* details = waitFor("programmeDetailView");
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(waitFor("programmeTitle", details)->property("text").toString(), "Weather");
    EXPECT_EQ(waitFor("programmeSubtitle", details)->property("text").toString(), "The week ahead");
    click(waitFor("addReminderButton", details));
    auto* editor = waitForPopup("eventEditorDialog");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->property("title").toString(), "New Event");
    EXPECT_EQ(waitFor("eventTitleField")->property("text").toString(), "News One: Weather");
    grab("guide-road-editor.png");
    click(waitFor("eventSaveButton"));
    auto* created = waitForPopup("reminderCreatedAlert");
    ASSERT_NE(created, nullptr);

    const auto calendarFile = QDir(app->platform().folders.data).filePath("Taloven.ics");
    platform::calendar::ICalendarFile calendar(calendarFile);
    const auto events = calendar.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].title, "News One: Weather");
    EXPECT_EQ(events[0].start.toSecsSinceEpoch(), guide.laterStart.toSecsSinceEpoch());
    EXPECT_EQ(events[0].end.toSecsSinceEpoch(), guide.laterEnd.toSecsSinceEpoch());
    EXPECT_EQ(events[0].notes, QStringLiteral("Rain in the north, sun in the south."));
    ASSERT_TRUE(events[0].alarm);
    EXPECT_EQ(events[0].alarm->toSecsSinceEpoch(), guide.laterStart.toSecsSinceEpoch() - 15 * 60);
    EXPECT_TRUE(events[0].url.startsWith("taloven://play?channelId=")) << events[0].url.toStdString();
    grab("guide-road-created.png");
    click(waitFor("alertAccept"));
    ASSERT_TRUE(scratch::waitUntil([&] { return visible("programmeDetailView") == nullptr; }));

    // The same programme again: its reminder is found and opened as stored.
    click(later);
    details = waitFor("programmeDetailView");
    ASSERT_NE(details, nullptr);
    click(waitFor("addReminderButton", details));
    editor = waitForPopup("eventEditorDialog");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->property("title").toString(), "Edit Event");
    EXPECT_NE(waitFor("eventDeleteButton"), nullptr);
    click(waitFor("eventCancelButton"));
    ASSERT_TRUE(scratch::waitUntil([&] { return !popupOpen("eventEditorDialog"); }));
    EXPECT_EQ(calendar.events().size(), 1u);
    // The details stay until the user closes them.
    ASSERT_TRUE(popupOpen("programmeDetailsSheet"));
    settle();
    QTest::keyClick(window(), Qt::Key_Escape);
    ASSERT_TRUE(scratch::waitUntil([&] { return !popupOpen("programmeDetailsSheet"); }));

    click(waitFor("guideCloseButton"));
    ASSERT_TRUE(scratch::waitUntil([&] { return visible("dailyChannelProgrammeGuideView") == nullptr; }));
    EXPECT_TRUE(platform.crashReporter->captured().empty());
}

} // namespace
