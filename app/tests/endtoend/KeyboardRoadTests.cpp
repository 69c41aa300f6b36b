// The app worked with the keyboard alone once it has started: the news bulletin dismissed, a
// playlist added by its address, its section and a live channel chosen and played, the player's
// subtitle menu opened and closed; a film's screen opened from its poster and played from there; the
// daily guide moved to a programme whose details open; every tab visited and searched; and a support
// request sent from the settings. No mouse or touch event reaches the window, and after each screen
// the keys go on from the control that opened it.
#include "EndToEndApp.hpp"
#include "GuideDates.hpp"
#include "LoopbackWorld.hpp"
#include "PlayerScreen.hpp"
#include "WindowDriver.hpp"
#include "app/Models/Channel.hpp"
#include "app/tests/support/BuildPaths.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using endtoend::backendDate;
using endtoend::EndToEndApp;
using endtoend::LoopbackWorld;
using endtoend::PlayerScreen;
using endtoend::useZoneAtNoon;
using endtoend::WindowDriver;
using nlohmann::json;

// Counts the mouse and touch events that reach a window, from its making to its end.
class PointerEvents : public QObject {
public:
    PointerEvents() { QCoreApplication::instance()->installEventFilter(this); }
    ~PointerEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    PointerEvents(const PointerEvents&) = delete;
    PointerEvents& operator=(const PointerEvents&) = delete;

    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            if (watched->isWindowType()) {
                ++m_count;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    int m_count = 0;
};

class KeyboardRoad : public ::testing::Test {
protected:
    void SetUp() override {
        useZoneAtNoon();
        const auto now = QDateTime::currentDateTime();
        // Two live channels of the News section, each with a programme on air, and a film.
        world.servePlaylist("/playlists/home.m3u",
                            "#EXTM3U\n"
                            "#EXTINF:-1 tvg-id=\"news.one\" group-title=\"News\",News One\n" +
                                world.url("/live/news-one") +
                                "\n"
                                "#EXTINF:-1 tvg-id=\"news.two\" group-title=\"News\",News Two\n" +
                                world.url("/live/news-two") +
                                "\n"
                                "#EXTINF:-1 group-title=\"Cinema\",Copper Meridian\n" +
                                world.url("/films/meridian.mkv") + "\n");
        // Two minutes of a test pattern with a subtitle track: it plays while the overlay is worked.
        QFile stream(testsupport::subtitledPatternMedia());
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        const auto bytes = stream.readAll().toStdString();
        world.serve("/live/news-one", bytes, "video/x-matroska");
        world.serve("/films/meridian.mkv", bytes, "video/x-matroska");
        world.answerBackend("/api/programme/channels",
                            json::array({{{"indexableName", "news.one"},
                                          {"startDate", backendDate(now.addSecs(-20 * 60))},
                                          {"endDate", backendDate(now.addSecs(40 * 60))},
                                          {"title", "Evening News"}},
                                         {{"indexableName", "news.two"},
                                          {"startDate", backendDate(now.addSecs(-10 * 60))},
                                          {"endDate", backendDate(now.addSecs(50 * 60))},
                                          {"title", "Match Day"},
                                          {"subtitle", "The final"},
                                          {"summary", "Both teams unbeaten."}}})
                                .dump());
        world.answerBackend("/api/movie",
                            json{{"id", 4101},
                                 {"imdbId", "tt0000000"},
                                 {"originalTitle", "Copper Meridian"},
                                 {"popularity", 41.5},
                                 {"overview", "A crew of patient safecrackers plans one last job."},
                                 {"runtime", 170},
                                 {"status", "Released"},
                                 {"title", "Copper Meridian"},
                                 {"genres", {"Crime"}},
                                 {"voteAverage", 7.9},
                                 {"voteCount", 6000}}
                                .dump());
        world.answerBackend("/api/movie/credits/4101",
                            json{{"cast", json::array()}, {"crew", json::array()}}.dump());
        world.answerBackend("/api/movie/poster",
                            json{{"posterUrl", world.url("/pictures/meridian.png")}}.dump());
        world.servePicture("/pictures/meridian.png", 0xb71c1c);
        world.serveTracker("10010");

        EndToEndApp::Options options;
        options.bulletinSeen = false;
        e2e = std::make_unique<EndToEndApp>(world, options);
        ASSERT_TRUE(e2e->started());
        // Counted from here: the application exists once the app has started.
        pointer = std::make_unique<PointerEvents>();
        ASSERT_TRUE(e2e->driver().activate());
    }
    void TearDown() override {
        pointer.reset();
        e2e.reset();
    }

    WindowDriver& window() { return e2e->driver(); }

    // The texts shown inside what the one focus mark of the window marks; "<n> marks" otherwise.
    QStringList marked() {
        const auto marks = window().focusMarks();
        if (marks.size() != 1) {
            return {QString::number(marks.size()) + QStringLiteral(" marks")};
        }
        QStringList texts;
        QList<QQuickItem*> pending{marks.front()->parentItem()};
        while (!pending.isEmpty()) {
            auto* item = pending.takeFirst();
            if (!item->isVisible()) {
                continue;
            }
            if (item->inherits("QQuickText")) {
                texts.append(item->property("text").toString());
            }
            pending.append(item->childItems());
        }
        return texts;
    }
    // The one focus mark shows on the item of that text.
    bool marks(const QString& text) { return marked().contains(text); }
    bool waitForMark(const QString& text) {
        return WindowDriver::waitUntil([&] { return marks(text); });
    }
    // The channel whose poster the one focus mark shows on; empty otherwise.
    QString markedPoster() {
        const auto shown = window().focusMarks();
        if (shown.size() != 1) {
            return {};
        }
        for (auto* item = shown.front()->parentItem(); item; item = item->parentItem()) {
            if (item->objectName() == QStringLiteral("posterCell")) {
                return item->parentItem()->property("channel").value<Channel>().name;
            }
        }
        return {};
    }
    // The channels of the film and series tiles shown inside the visible item of that name. A tile
    // shows its name only until its picture is in, so it is known by its channel, as the mark is.
    QStringList postersIn(const QString& scope) {
        QStringList names;
        for (auto* cell : WindowDriver::findAllIn(window().find(scope), QStringLiteral("posterCell"))) {
            names.append(cell->parentItem()->property("channel").value<Channel>().name);
        }
        return names;
    }
    bool waitForPoster(const QString& scope, const QString& channel) {
        return WindowDriver::waitUntil([&] { return postersIn(scope).contains(channel); });
    }
    // The title of the guide's cell that the one focus mark shows on; empty otherwise.
    QString markedProgramme() {
        const auto shown = window().focusMarks();
        if (shown.size() != 1) {
            return {};
        }
        for (auto* item = shown.front()->parentItem(); item; item = item->parentItem()) {
            if (item->objectName() == QStringLiteral("programmeCell")) {
                return item->property("modelData").toMap().value(QStringLiteral("title")).toString();
            }
        }
        return {};
    }
    QQuickItem* in(const QString& scope, const QString& name) {
        return WindowDriver::findIn(window().find(scope), name);
    }
    // The visible text shows inside the visible item of that name.
    bool shows(const QString& scope, const QString& text) {
        auto* item = window().find(scope);
        return item && WindowDriver::findTextIn(item, text);
    }
    // The programme on air that the live row of that channel shows; empty without one.
    QString currentProgrammeOf(const QString& channel) {
        for (auto* row : window().findAll(QStringLiteral("liveRow"))) {
            if (WindowDriver::findTextIn(row, channel)) {
                auto* line = WindowDriver::findIn(row, QStringLiteral("liveChannelCurrentProgramme"));
                return line ? line->property("text").toString() : QString();
            }
        }
        return {};
    }
    QString statusLineOf(const QString& playlist) {
        auto* line = in(QStringLiteral("playlistRow_") + playlist, QStringLiteral("playlistStatusLine"));
        return line ? line->property("text").toString() : QString();
    }
    // The keys are in the channel list of the section shown; found again each time, since the list
    // is made anew for each section.
    bool channelsHaveTheKeys() {
        return WindowDriver::waitUntil([&] {
            return window().holdsFocus(in(QStringLiteral("splitChannels"), QStringLiteral("channelsList")));
        });
    }
    bool tabBarOn(int tab) {
        auto* bar = window().find(QStringLiteral("homeTabBar"));
        return bar && bar->property("currentIndex").toInt() == tab;
    }

    LoopbackWorld world;
    std::unique_ptr<PointerEvents> pointer;
    std::unique_ptr<EndToEndApp> e2e;
};

TEST_F(KeyboardRoad, EveryRoadIsFinishedWithTheKeysAlone) {
    auto& keys = window();
    const auto tab = [&] {
        keys.key(Qt::Key_Tab);
    };

    // The news bulletin opens on its Done, which Return presses.
    ASSERT_NE(keys.waitFor(QStringLiteral("bulletinSections")), nullptr);
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("doneButton")));
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(keys.waitForGone(QStringLiteral("doneButton")));
    keys.savePicture(QStringLiteral("road-keyboard-start"), e2e->root());

    // "+", its menu's "Add via URL", the form's two fields and Done.
    ASSERT_TRUE(keys.tabTo(QStringLiteral("addPlaylistMenuButton")));
    EXPECT_EQ(keys.focusMarks().size(), 1) << "the + button shows its mark";
    keys.key(Qt::Key_Return);
    ASSERT_NE(keys.waitFor(QStringLiteral("addViaURL")), nullptr);
    // The menu opens on its first entry.
    ASSERT_TRUE(WindowDriver::waitUntil(
        [&] { return keys.find(QStringLiteral("addViaURL"))->property("highlighted").toBool(); }));
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("nameField")));
    keys.typeKeys(QStringLiteral("Home"));
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("urlField")));
    const auto address = QString::fromStdString(world.url("/playlists/home.m3u"));
    keys.typeKeys(address);
    EXPECT_EQ(keys.textOf(QStringLiteral("nameField")), QStringLiteral("Home"));
    EXPECT_EQ(keys.textOf(QStringLiteral("urlField")), address);
    ASSERT_TRUE(keys.tabTo(QStringLiteral("formDone"), false, 4));
    keys.savePicture(QStringLiteral("road-keyboard-form"), e2e->root());
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(keys.waitForGone(QStringLiteral("urlField")));
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return statusLineOf("Home") == QStringLiteral("3 channels"); }))
        << statusLineOf("Home").toStdString();
    EXPECT_EQ(world.requestsTo("/playlists/home.m3u").size(), 1u);
    // The rows read the guide when they are made: the update that the new playlist started ends
    // first (it tells of its start and of its end).
    auto* notifications = e2e->platform().notifications;
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return notifications->added().size() == 2; }));

    // The playlist, then its News section, chosen in their lists.
    ASSERT_TRUE(keys.tabTo(QStringLiteral("playlistList")));
    EXPECT_TRUE(waitForMark(QStringLiteral("Home")));
    keys.key(Qt::Key_Return);
    // The playlists stay beside their sections, with the keys; Tab goes on into the sections.
    // An empty list is no Tab stop: the sections' rows come first.
    ASSERT_TRUE(
        WindowDriver::waitUntil([&] { return keys.findAll(QStringLiteral("sectionRow_1")).size() == 1; }));
    ASSERT_TRUE(keys.tabTo(QStringLiteral("sectionsList"), false, 6));
    keys.key(Qt::Key_Home);
    ASSERT_TRUE(waitForMark(QStringLiteral("News"))) << marked().join(" | ").toStdString();
    keys.key(Qt::Key_Return);
    auto* channels = keys.waitFor(QStringLiteral("splitChannels"));
    ASSERT_NE(channels, nullptr);
    ASSERT_TRUE(channelsHaveTheKeys());
    ASSERT_NE(keys.waitForTextIn(QStringLiteral("splitChannels"), QStringLiteral("News Two")), nullptr);
    EXPECT_FALSE(postersIn(QStringLiteral("splitChannels")).contains(QStringLiteral("Copper Meridian")));
    // The guide reached the rows: each shows its programme on air.
    ASSERT_TRUE(WindowDriver::waitUntil([&] {
        return currentProgrammeOf(QStringLiteral("News One")).endsWith(QStringLiteral(" Evening News")) &&
               currentProgrammeOf(QStringLiteral("News Two")).endsWith(QStringLiteral(" Match Day"));
    })) << currentProgrammeOf(QStringLiteral("News One")).toStdString();

    // News One, the first row, plays on Return.
    keys.key(Qt::Key_Home);
    ASSERT_TRUE(waitForMark(QStringLiteral("News One"))) << marked().join(" | ").toStdString();
    keys.savePicture(QStringLiteral("road-keyboard-channels"), e2e->root());
    keys.key(Qt::Key_Return);
    PlayerScreen player(keys);
    ASSERT_TRUE(player.waitForFrames(3)) << player.describe();
    EXPECT_EQ(player.channelName(), QStringLiteral("News One"));
    EXPECT_TRUE(WindowDriver::waitUntil([&] { return player.showsPicture(); }));

    // The first Tab goes to the player's first control, the close button, with its mark.
    ASSERT_NE(keys.waitFor(QStringLiteral("subtitlesMenu")), nullptr);
    tab();
    EXPECT_TRUE(keys.waitForFocus(QStringLiteral("closeButton")));
    EXPECT_TRUE(WindowDriver::waitUntil([&] { return keys.focusMarks().size() == 1; }))
        << keys.focusMarks().size() << " marks";
    // Its subtitle menu by Tab, opened with Return on its checked track and closed with Escape.
    ASSERT_TRUE(keys.tabTo(QStringLiteral("subtitlesMenu"), false, 10));
    auto* subtitles = keys.find(QStringLiteral("subtitlesMenu"));
    auto* subtitleMenu = subtitles->findChild<QObject*>(QStringLiteral("trackMenu"));
    ASSERT_NE(subtitleMenu, nullptr);
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return subtitleMenu->property("opened").toBool(); }));
    // The stream's one subtitle track, after "Disable".
    EXPECT_TRUE(WindowDriver::waitUntil([&] {
        QQuickItem* track = nullptr;
        QMetaObject::invokeMethod(subtitleMenu, "itemAt", Q_RETURN_ARG(QQuickItem*, track), Q_ARG(int, 1));
        return track && track->property("text").toString().contains(QStringLiteral("English"));
    }));
    EXPECT_TRUE(WindowDriver::waitUntil([&] {
        QQuickItem* current = nullptr;
        QMetaObject::invokeMethod(subtitleMenu, "itemAt", Q_RETURN_ARG(QQuickItem*, current),
                                  Q_ARG(int, subtitleMenu->property("currentIndex").toInt()));
        return current && current->property("checked").toBool();
    }));
    keys.savePicture(QStringLiteral("road-keyboard-subtitles"), e2e->root());
    keys.key(Qt::Key_Escape);
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return !subtitleMenu->property("visible").toBool(); }));
    ASSERT_TRUE(keys.waitForFocus(subtitles));
    EXPECT_TRUE(player.isShown()) << "Escape closed the menu only";

    // Escape closes the player; the keys are back on the row.
    keys.key(Qt::Key_Escape);
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return !player.isShown(); }));
    ASSERT_TRUE(channelsHaveTheKeys());
    EXPECT_TRUE(waitForMark(QStringLiteral("News One"))) << marked().join(" | ").toStdString();

    // The Cinema section's film: Return on its poster opens its screen, whose play button plays it.
    ASSERT_TRUE(keys.tabTo(QStringLiteral("sectionsList"), true, 10));
    keys.key(Qt::Key_End);
    ASSERT_TRUE(waitForMark(QStringLiteral("Cinema"))) << marked().join(" | ").toStdString();
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(waitForPoster(QStringLiteral("splitChannels"), QStringLiteral("Copper Meridian")))
        << postersIn(QStringLiteral("splitChannels")).join(" | ").toStdString();
    ASSERT_TRUE(channelsHaveTheKeys());
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return markedPoster() == QStringLiteral("Copper Meridian"); }));
    keys.key(Qt::Key_Return);
    auto* film = keys.waitFor(QStringLiteral("vodChannelDetailView"));
    ASSERT_NE(film, nullptr);
    ASSERT_NE(keys.waitForTextIn(QStringLiteral("vodChannelDetailView"),
                                 QStringLiteral("A crew of patient safecrackers plans one last job.")),
              nullptr);
    ASSERT_TRUE(keys.waitForFocus(film));
    tab();
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("playButton")));
    EXPECT_EQ(keys.focusMarks().size(), 1) << "the play button shows its mark";
    keys.savePicture(QStringLiteral("road-keyboard-film"), e2e->root());
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(player.waitForFrames(3)) << player.describe();
    EXPECT_EQ(player.channelName(), QStringLiteral("Copper Meridian"));
    // A film's keys start on its seek bar, which shows its mark.
    EXPECT_TRUE(keys.waitForFocus(QStringLiteral("scrubber")));
    EXPECT_TRUE(WindowDriver::waitUntil([&] { return keys.focusMarks().size() == 1; }))
        << keys.focusMarks().size() << " marks";
    keys.key(Qt::Key_Escape);
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return !player.isShown(); }));
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("playButton")));
    EXPECT_TRUE(WindowDriver::waitUntil([&] { return keys.focusMarks().size() == 1; }))
        << "the play button shows its mark again";
    // Escape goes back to the section's posters, on the film's.
    keys.key(Qt::Key_Escape);
    ASSERT_TRUE(keys.waitForGone(QStringLiteral("vodChannelDetailView")));
    ASSERT_TRUE(channelsHaveTheKeys());
    EXPECT_TRUE(WindowDriver::waitUntil([&] { return markedPoster() == QStringLiteral("Copper Meridian"); }));

    // The News section's daily guide from its button in the list's bar.
    ASSERT_TRUE(keys.tabTo(QStringLiteral("sectionsList"), true, 10));
    keys.key(Qt::Key_Home);
    ASSERT_TRUE(waitForMark(QStringLiteral("News")));
    keys.key(Qt::Key_Return);
    ASSERT_NE(keys.waitForTextIn(QStringLiteral("splitChannels"), QStringLiteral("News One")), nullptr);
    ASSERT_TRUE(channelsHaveTheKeys());
    ASSERT_TRUE(keys.tabTo(QStringLiteral("channelsGuideButton"), true, 4));
    keys.key(Qt::Key_Return);
    auto* guide = keys.waitFor(QStringLiteral("dailyChannelProgrammeGuideView"));
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("guideGrid")));
    ASSERT_TRUE(
        WindowDriver::waitUntil([&] { return keys.findAll(QStringLiteral("guideRow")).size() == 2; }));
    // Its current cell starts on the programme on air; Down moves it to the next channel's.
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return markedProgramme() == QStringLiteral("Evening News"); }))
        << markedProgramme().toStdString();
    keys.key(Qt::Key_Down);
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return markedProgramme() == QStringLiteral("Match Day"); }))
        << markedProgramme().toStdString();
    keys.savePicture(QStringLiteral("road-keyboard-guide"), e2e->root());
    keys.key(Qt::Key_Return);
    ASSERT_NE(keys.waitFor(QStringLiteral("programmeDetailView")), nullptr);
    EXPECT_EQ(keys.textOf(QStringLiteral("programmeTitle")), QStringLiteral("Match Day"));
    EXPECT_EQ(keys.textOf(QStringLiteral("programmeSubtitle")), QStringLiteral("The final"));
    // Escape closes the details, then the guide; the keys are back on the guide's button.
    keys.key(Qt::Key_Escape);
    ASSERT_TRUE(keys.waitForGone(QStringLiteral("programmeDetailView")));
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("guideGrid")));
    keys.key(Qt::Key_Escape);
    ASSERT_TRUE(keys.waitForGone(QStringLiteral("dailyChannelProgrammeGuideView")));
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("channelsGuideButton")));

    // Ctrl+Tab through the tabs: Favourites (none), Recents (both played), Search (Ctrl+F).
    keys.key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(tabBarOn(1));
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("favouriteChannelsView")));
    EXPECT_NE(keys.waitForTextIn(QStringLiteral("favouriteChannelsView"), QStringLiteral("No favourites")),
              nullptr);
    keys.key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(tabBarOn(2));
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("recentChannelsView")));
    EXPECT_NE(keys.waitForTextIn(QStringLiteral("recentChannelsView"), QStringLiteral("News One")), nullptr);
    EXPECT_TRUE(waitForPoster(QStringLiteral("recentChannelsView"), QStringLiteral("Copper Meridian")))
        << postersIn(QStringLiteral("recentChannelsView")).join(" | ").toStdString();
    keys.key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(tabBarOn(3));
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("searchChannelsView")));
    keys.key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(keys.waitForFocus(in(QStringLiteral("searchChannelsView"), QStringLiteral("tabSearch"))));
    keys.typeKeys(QStringLiteral("two"));
    ASSERT_NE(keys.waitForTextIn(QStringLiteral("searchChannelsView"), QStringLiteral("News Two")), nullptr);
    EXPECT_TRUE(WindowDriver::waitUntil(
        [&] { return !shows(QStringLiteral("searchChannelsView"), QStringLiteral("News One")); }));
    keys.key(Qt::Key_Down);
    ASSERT_TRUE(keys.waitForFocus(in(QStringLiteral("searchChannelsView"), QStringLiteral("channelsList"))));
    EXPECT_TRUE(waitForMark(QStringLiteral("News Two"))) << marked().join(" | ").toStdString();
    keys.savePicture(QStringLiteral("road-keyboard-search"), e2e->root());
    keys.key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(tabBarOn(0));

    // Settings → Help: the form filled and sent.
    ASSERT_TRUE(keys.tabTo(QStringLiteral("settingsButton"), true, 10));
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("menuList")));
    ASSERT_TRUE(waitForMark(QStringLiteral("What's new"))) << marked().join(" | ").toStdString();
    for (int row = 0; row < 3; ++row) {
        keys.key(Qt::Key_Down);
    }
    ASSERT_TRUE(waitForMark(QStringLiteral("Help"))) << marked().join(" | ").toStdString();
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("emailField")));
    keys.typeKeys(QStringLiteral("ann@example.org"));
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("requestTypePicker")));
    auto* picker = keys.find(QStringLiteral("requestTypePicker"));
    keys.key(Qt::Key_Space);
    ASSERT_NE(keys.waitForText(QStringLiteral("Report bug")), nullptr);
    for (int row = 0; row < 2; ++row) {
        keys.key(Qt::Key_Down);
    }
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(WindowDriver::waitUntil([&] {
        return picker->property("currentText").toString() == QStringLiteral("Report bug");
    })) << picker->property("currentText").toString().toStdString();
    // Closed, the picker hands Return on to the next field.
    auto* list = picker->property("popup").value<QObject*>();
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return !list->property("visible").toBool(); }));
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("summaryField")));
    keys.typeKeys(QStringLiteral("Guide stays empty"));
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("descriptionEditor")));
    // The description comes filled in: replaced as a whole.
    keys.key(Qt::Key_A, Qt::ControlModifier);
    keys.typeKeys(QStringLiteral("No programmes since Monday."));
    ASSERT_TRUE(keys.tabTo(QStringLiteral("sendButton"), false, 6));
    keys.savePicture(QStringLiteral("road-keyboard-help"), e2e->root());
    keys.key(Qt::Key_Return);

    // "Thank you!" opens on its Ok, which Return presses.
    ASSERT_NE(keys.waitForText(
                  QStringLiteral("Your request with ID 10010 has been sent. We will get back to you ASAP.")),
              nullptr);
    const auto created = world.requestsTo(LoopbackWorld::trackerRequestPath());
    ASSERT_EQ(created.size(), 1u);
    const auto request = json::parse(created[0].body);
    EXPECT_EQ(request.value("requestTypeId", ""), "6");
    EXPECT_EQ(request.value("raiseOnBehalfOf", ""), "ann@example.org");
    EXPECT_EQ(request.at("requestFieldValues"),
              (json{{"summary", "Guide stays empty"}, {"description", "No programmes since Monday."}}));
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("alertAccept")));
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(
        WindowDriver::waitUntil([&] { return keys.findText(QStringLiteral("Thank you!")) == nullptr; }));
    // Back on the settings' list; Escape closes them and the keys are on the gear again.
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("menuList")));
    keys.key(Qt::Key_Escape);
    ASSERT_TRUE(keys.waitForGone(QStringLiteral("menuList")));
    ASSERT_TRUE(keys.waitForFocus(QStringLiteral("settingsButton")));

    EXPECT_EQ(pointer->count(), 0) << "no mouse or touch event";
    EXPECT_TRUE(e2e->platform().crashReporter->captured().empty());
}

} // namespace
