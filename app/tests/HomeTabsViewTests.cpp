// The root view in the app's window, offscreen, over a seeded database file: the channel tabs with
// their stacks and screens, and the deep link's alert, modal closer and root player.
#include "app/Models/RecordConversion.hpp"
#include "app/TalovenApp.hpp"
#include "app/Views/Channels/ChannelsTabViewModel.hpp"
#include "app/Views/Channels/ChannelsViewModel.hpp"
#include "app/Views/Home/OpenedUrls.hpp"
#include "app/Views/Player/PlayerPresenter.hpp"
#include "app/Views/Playlists/PlaylistsViewModel.hpp"
#include "app/Views/Sections/PlaylistSplitViewModel.hpp"
#include "app/Views/Sections/SectionsViewModel.hpp"
#include "database/ChannelDao.hpp"
#include "database/LockedItemDao.hpp"
#include "database/PlaylistDao.hpp"
#include "database/RecentDao.hpp"
#include "database/SectionDao.hpp"
#include "platform/sql/Record.hpp"
#include "platform/tests/support/ProcessUntil.hpp"
#include "support/FocusMarkPicture.hpp"
#include "support/FocusMarks.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Imports the statically linked QML plugin, so that the "Taloven" module resolves in the engine.
Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using TVKDB::ChannelType;

// Wraps the shared helper with a default wait of 20000 ms.
template <typename Condition>
bool processUntil(Condition condition, int ms = 20000) {
    return testsupport::processUntil(condition, std::chrono::milliseconds(ms));
}

class HomeTabsViewTest : public ::testing::Test {
protected:
    // The test application is created before the app and any QML object that needs it.
    void SetUp() override {
        testsupport::application();
        // The programme update is replaced by a coroutine that ends at once, so no programme
        // download runs in these tests.
        platform.programmeUpdate = []() -> QCoro::Task<> {
            co_return;
        };
        app = std::make_unique<TalovenApp>(platform.make());
        // No news bulletin over the tabs.
        platform.markBulletinSeen();
        // seeds() is virtual and called from SetUp, not a constructor, so a subclass override such
        // as HomeTabsFirstStartTest's takes effect.
        if (seeds()) {
            seed();
        }
        ASSERT_TRUE(app->showScene());
        // A fixed 900×640 window keeps pixel positions the same between runs, such as the dim
        // test's sample point.
        app->window()->resize(900, 640);
    }

    // Whether the database holds the playlists below; a first start has none.
    virtual bool seeds() const { return true; }

    // Every row gets a random id and a stream URL built from it, and all rows share the
    // indexableName "ext".
    TVKDB::ChannelDao channel(const TVKDB::Uuid& section, const char* name, ChannelType type,
                              bool favourite) {
        TVKDB::ChannelDao row;
        row.id = TVKDB::Uuid::random();
        row.indexableName = "ext";
        row.url = "http://streams.invalid/" + row.id.lowercaseString() + ".ts";
        row.name = name;
        row.nameRaw = name;
        row.sectionId = section;
        row.channelType = type;
        row.isFavourite = favourite;
        return row;
    }
    // Two playlists, Open and Locked, where Locked is made locked by a LockedItemDao naming its
    // id. News belongs to Open and Late to Locked. World Report and Copper Meridian are the only
    // favourites, which gives the Favourites tab its two rows.
    void seed() {
        open.id = TVKDB::Uuid::random();
        open.name = "Open";
        open.m3uUrl = "http://playlists.invalid/open.m3u";
        // Copied from open, so every field apart from id, name and URL is the same.
        TVKDB::PlaylistDao locked = open;
        locked.id = TVKDB::Uuid::random();
        locked.name = "Locked";
        locked.m3uUrl = "http://playlists.invalid/locked.m3u";
        const TVKDB::SectionDao news{TVKDB::Uuid::random(), "News", 0, open.id};
        const TVKDB::SectionDao late{TVKDB::Uuid::random(), "Late", 0, locked.id};
        worldReport = channel(news.id, "World Report", ChannelType::live, true);
        meridian = channel(news.id, "Copper Meridian", ChannelType::vod, true);
        nightOwl = channel(late.id, "Night Owl", ChannelType::live, false);
        // Live, so that no film information is looked up while the players show.
        eveningDesk = channel(news.id, "Evening Desk", ChannelType::live, false);
        // Within News, Copper Meridian comes before Evening Desk by order.
        eveningDesk.order = 2;
        meridian.order = 1;
        // All rows are saved in one write.
        app->database()->database().write([&](platform::sql::Database& c) {
            platform::sql::save(c, open);
            platform::sql::save(c, locked);
            platform::sql::save(c, TVKDB::LockedItemDao{TVKDB::Uuid::random(),
                                                        TVKDB::EntityUrn::fromUuid(
                                                            locked.id, TVKDB::EntityUrnType::playlist)});
            TVKDB::SectionDao::insertBatch(c, {news, late});
            TVKDB::ChannelDao::insertBatch(c, {worldReport, meridian, nightOwl, eveningDesk});
        });
    }

    // Searches depth-first from the window's content item and returns the first item with that
    // object name, or null.
    QQuickItem* find(const QString& name) const { return findIn(app->window()->contentItem(), name); }
    static QQuickItem* findIn(QQuickItem* item, const QString& name) {
        if (item->objectName() == name) {
            return item;
        }
        for (auto* child : item->childItems()) {
            if (auto* found = findIn(child, name)) {
                return found;
            }
        }
        return nullptr;
    }
    // Searches QObject children rather than child items, so it reaches popups such as the alerts
    // and sheets, which are not QQuickItems.
    QObject* findObject(const QString& name) const {
        return app->window()->findChild<QObject*>(name, Qt::FindChildrenRecursively);
    }
    // Tab indexes: 0 Playlists, 1 Favourites, 2 Recents, 3 Search.
    void select(int tab) {
        find("homeTabBar")->setProperty("currentIndex", tab);
        QCoreApplication::processEvents();
    }
    // Null when the page with that name is not in the tree.
    ChannelsTabViewModel* screen(const QString& name) const {
        auto* page = find(name);
        return page ? page->property("viewModel").value<ChannelsTabViewModel*>() : nullptr;
    }
    // The deep link names the channel by its id in upper case.
    QString link(const TVKDB::ChannelDao& row) const {
        return "taloven://play?channelId=" + QString::fromStdString(row.id.uppercaseString());
    }
    // The Recents tab shown in the active window, its first load ended; null when it could not be.
    ChannelsTabViewModel* showRecents() {
        auto* recents = screen("recentChannelsView");
        select(2);
        if (!processUntil([&] { return recents->runningLoads() == 0; })) {
            return nullptr;
        }
        app->window()->requestActivate();
        return QTest::qWaitForWindowActive(app->window()) ? recents : nullptr;
    }
    // The presenter is the QML singleton registered as PlayerPresenter in Taloven 1.0.
    PlayerPresenter* presenter() const {
        return app->engine()->singletonInstance<PlayerPresenter*>(
            qmlTypeId("Taloven", 1, 0, "PlayerPresenter"));
    }
    // Screenshots go to TALOVEN_SCREENSHOT_DIR when it is set, and otherwise to the platform's
    // root folder.
    void save(const QString& file) const {
        const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", platform.root());
        EXPECT_TRUE(app->window()->grabWindow().save(QDir(folder).filePath(file)));
    }

    testsupport::TestPlatform platform;
    std::unique_ptr<TalovenApp> app;
    TVKDB::PlaylistDao open;
    TVKDB::ChannelDao worldReport, meridian, nightOwl, eveningDesk;
};

// Each channel tab is checked before it is first shown: no loads are running, and after selection
// its stack has depth 1 with the screen as its current item.
TEST_F(HomeTabsViewTest, EachChannelTabIsTheRootOfItsOwnStackAndLoadsWhenShown) {
    const struct {
        int tab;
        const char* stack;
        const char* page;
        const char* title;
    } tabs[] = {{1, "favouritesStack", "favouriteChannelsView", "Favourites"},
                {2, "recentsStack", "recentChannelsView", "Recents"},
                {3, "searchStack", "searchChannelsView", "Search"}};
    for (const auto& tab : tabs) {
        auto* model = screen(tab.page);
        ASSERT_NE(model, nullptr) << tab.page;
        EXPECT_EQ(model->runningLoads(), 0) << "a hidden tab loads nothing";
        select(tab.tab);
        auto* stack = find(tab.stack);
        ASSERT_NE(stack, nullptr);
        EXPECT_TRUE(stack->isVisible());
        EXPECT_EQ(stack->property("depth").toInt(), 1);
        EXPECT_EQ(stack->property("currentItem").value<QQuickItem*>(), find(tab.page));
        EXPECT_EQ(find(tab.page)->property("title").toString(), tab.title);
        ASSERT_TRUE(processUntil([&] { return model->runningLoads() == 0 && !model->isLoading(); }));
    }
    // Favourites: both marked channels; recents: none yet, so its empty placeholder.
    EXPECT_EQ(screen("favouriteChannelsView")->groupedChannels()->value().size(), 2u);
    EXPECT_EQ(screen("recentChannelsView")->placeholder(), "empty");
    select(2);
    auto* recents = screen("recentChannelsView");
    ASSERT_TRUE(processUntil([&] { return recents->runningLoads() == 0 && !recents->isLoading(); }));
    QTest::qWait(50);
    auto* placeholder = findIn(find("recentChannelsView"), "tabEmptyPlaceholder");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(placeholder->property("title").toString(), "No recents");
    save("home-recents.png");
    // Search: the text searches every playlist, locked ones included.
    select(3);
    auto* search = screen("searchChannelsView");
    // Among the live channels only World Report and Night Owl hold a "w", the second in the locked
    // playlist and the first only with case ignored, so the expected 2 needs both.
    search->setSearchText("w");
    ASSERT_TRUE(processUntil([&] { return search->runningLoads() == 0; }));
    EXPECT_EQ(search->groupedChannels()->value().at(ChannelType::live).size(), 2u);
    save("home-search.png");
    // Leaving and coming back keeps the text and loads again.
    select(0);
    QSignalSpy loads(search, &ChannelsTabViewModel::isLoadingChanged);
    const auto before = search->groupedChannels()->value();
    // Emptying the results first means the wait below can pass only once a new load has filled
    // them.
    search->groupedChannels()->setValue({});
    select(3);
    EXPECT_EQ(search->searchText(), "w");
    ASSERT_TRUE(processUntil(
        [&] { return search->runningLoads() == 0 && !search->groupedChannels()->value().empty(); }));
    // The reload gives the same grouping as before.
    EXPECT_EQ(search->groupedChannels()->value(), before);
}

// Steps wrap around in both directions, e.g. Ctrl+Tab from tab 3 goes to 0, and Ctrl+Shift+Tab
// from 0 goes to 3. After each step, focus must lie on the chosen page or inside it.
TEST_F(HomeTabsViewTest, TheTabKeysStepThroughTheTabsAndTakeTheFocusIntoTheTabChosen) {
    app->window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->window()));
    auto* tabBar = find("homeTabBar");
    const char* pages[] = {"homePage_Playlists", "homePage_Favourites", "homePage_Recents",
                           "homePage_Search"};
    const char* screens[] = {"", "favouriteChannelsView", "recentChannelsView", "searchChannelsView"};
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    } steps[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 2},
        {"Ctrl+Page Down", Qt::Key_PageDown, Qt::ControlModifier, 3},
        {"Ctrl+Tab past the last", Qt::Key_Tab, Qt::ControlModifier, 0},
        {"Ctrl+Shift+Tab before the first", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3},
        {"Ctrl+Page Up", Qt::Key_PageUp, Qt::ControlModifier, 2},
        {"Ctrl+2", Qt::Key_2, Qt::ControlModifier, 1},
        {"Ctrl+4", Qt::Key_4, Qt::ControlModifier, 3},
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        QTest::keyClick(app->window(), step.key, step.modifiers);
        EXPECT_EQ(tabBar->property("currentIndex").toInt(), step.tab);
        auto* page = find(pages[step.tab]);
        auto* focused = app->window()->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(page == focused || page->isAncestorOf(focused))
            << "focus is on " << focused->objectName().toStdString();
        // A channel tab's keys go into the screen its stack shows, not to the stack itself.
        if (step.tab > 0) {
            auto* screen = find(screens[step.tab]);
            EXPECT_TRUE(screen->isAncestorOf(focused))
                << "focus is on " << focused->objectName().toStdString();
            // With no row to show them on (Recents and Search are empty), the keys are in the search
            // field; Favourites keeps them in its list.
            EXPECT_TRUE(processUntil([&] {
                auto* now = app->window()->activeFocusItem();
                // On Favourites (tab 1) focus must not be on the search field; on Recents and
                // Search it must be.
                return now && (now->objectName() == "tabSearch") == (step.tab != 1);
            })) << "focus is on "
                << app->window()->activeFocusItem()->objectName().toStdString();
        }
    }
    // The Playlists tab's keys start in the list of playlists.
    EXPECT_TRUE(findIn(find("playlistsView"), "playlistList")->hasActiveFocus());
}

// The first start of the app: no playlist yet, so the Playlists tab's keys go to "+".
class HomeTabsFirstStartTest : public HomeTabsViewTest {
protected:
    // With no seeded data, the database has no playlists at the start.
    bool seeds() const override { return false; }
};

// A tab chosen by its key is the keyboard at work: the stop that takes the keys shows its mark
// whole, also when that key is the first one pressed, and when it comes back from another tab.
TEST_F(HomeTabsFirstStartTest, ATabChosenByItsKeyShowsTheMarkOfTheStopThatTakesTheKeys) {
    auto* window = app->window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* add = find("addPlaylistMenuButton");
    ASSERT_NE(add, nullptr);
    // The user has worked with the mouse so far.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(450, 320));
    const struct {
        const char* name;
        Qt::Key key;
        int tab;
    } steps[] = {{"Ctrl+1 first", Qt::Key_1, 0}, {"Ctrl+2", Qt::Key_2, 1}, {"Ctrl+1 back", Qt::Key_1, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        QTest::keyClick(window, step.key, Qt::ControlModifier);
        ASSERT_TRUE(
            processUntil([&] { return find("homeTabBar")->property("currentIndex").toInt() == step.tab; }));
        // Only arrivals on tab 0 are checked; the Ctrl+2 step just leaves it, so that the next
        // step comes back.
        if (step.tab != 0) {
            continue;
        }
        ASSERT_TRUE(processUntil([&] { return add->hasActiveFocus(); }))
            << "focus is on " << window->activeFocusItem()->objectName().toStdString();
        // Exactly one focus frame is shown in the window, it belongs to the add button, and the
        // grabbed pixels show it.
        const auto frames = testsupport::shownFramesIn(window->contentItem());
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames.front()->parentItem(), add);
        EXPECT_TRUE(testsupport::showsFocusFrame(window->grabWindow(), frames.front()));
    }
}

TEST_F(HomeTabsViewTest, RecentsRefreshOnF5AndOnItsButtonAndNowhereElse) {
    auto* recents = showRecents();
    ASSERT_NE(recents, nullptr);
    auto* page = find("recentChannelsView");
    QSignalSpy refreshed(recents, &ChannelsTabViewModel::refreshed);
    QTest::keyClick(app->window(), Qt::Key_F5);
    // The count is checked before waiting because the signal may already have been sent before the
    // spy waits.
    ASSERT_TRUE(refreshed.count() == 1 || refreshed.wait(5000));
    EXPECT_FALSE(page->property("refreshing").toBool());
    auto* button = findIn(page, "tabRefresh");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    QMetaObject::invokeMethod(button, "clicked");
    // A read already done when awaited ends the refresh at once.
    ASSERT_TRUE(refreshed.count() == 2 || refreshed.wait(5000));
    // Favourites has no refresh: neither the button nor the key.
    select(1);
    // On Favourites the refresh button is hidden and F5 starts nothing.
    EXPECT_FALSE(findIn(find("favouriteChannelsView"), "tabRefresh")->isVisible());
    auto* favourites = screen("favouriteChannelsView");
    ASSERT_TRUE(processUntil([&] { return favourites->runningLoads() == 0; }));
    QSignalSpy favouritesRefreshed(favourites, &ChannelsTabViewModel::refreshed);
    QTest::keyClick(app->window(), Qt::Key_F5);
    QTest::qWait(100);
    EXPECT_EQ(favourites->runningLoads(), 0);
    EXPECT_EQ(favouritesRefreshed.count(), 0);
    // F5 on Favourites does not reach Recents either, so its count stays at two.
    EXPECT_EQ(refreshed.count(), 2);
}

TEST_F(HomeTabsViewTest, TheRefreshButtonPressedByKeysKeepsTheKeysAndItsMark) {
    auto* recents = showRecents();
    ASSERT_NE(recents, nullptr);
    auto* page = find("recentChannelsView");
    auto* button = findIn(page, "tabRefresh");
    ASSERT_NE(button, nullptr);
    // The Tab focus reason makes the control's visualFocus true, which the last check reads back
    // after the press.
    button->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasActiveFocus());
    QSignalSpy refreshed(recents, &ChannelsTabViewModel::refreshed);
    QTest::keyClick(app->window(), Qt::Key_Return);
    ASSERT_TRUE(refreshed.count() == 1 || refreshed.wait(5000));
    QCoreApplication::processEvents();
    // While it refreshes the button takes no second press, but the keys stay on it.
    EXPECT_TRUE(button->hasActiveFocus())
        << "focus is on " << app->window()->activeFocusItem()->objectName().toStdString();
    EXPECT_TRUE(button->property("visualFocus").toBool());
}

// The Recents list is empty, so the pull starts on the list itself, 20 points below its top.
TEST_F(HomeTabsViewTest, PullingTheRecentsListDownRefreshesIt) {
    auto* recents = screen("recentChannelsView");
    select(2);
    ASSERT_TRUE(processUntil([&] { return recents->runningLoads() == 0; }));
    auto* list = findIn(find("recentChannelsView"), "channelsList");
    ASSERT_NE(list, nullptr);
    QSignalSpy refreshed(recents, &ChannelsTabViewModel::refreshed);
    auto* window = app->window();
    const auto top = list->mapToScene(QPointF(list->width() / 2, 20)).toPoint();
    // A short pull does nothing; a long one refreshes.
    for (const int distance : {30, 240}) {
        // Each pull is twelve moves 16 ms apart, ending at 30 points for the short one and 240 for
        // the long one.
        QTest::mousePress(window, Qt::LeftButton, {}, top);
        for (int step = 1; step <= 12; ++step) {
            QTest::mouseMove(window, top + QPoint(0, distance * step / 12), 16);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, top + QPoint(0, distance), 16);
        // Only after the short pull does the test wait 300 ms to make sure no refresh has come.
        if (distance < 100) {
            QTest::qWait(300);
            EXPECT_EQ(refreshed.count(), 0);
        }
    }
    // The long pull gives the single refresh.
    ASSERT_TRUE(refreshed.count() == 1 || refreshed.wait(5000));
}

// The news sheet and a dialog dim the window behind them as its scheme does: in the dark scheme a
// dark veil that lets the window show through, in the light one the style's grey as before.
TEST_F(HomeTabsViewTest, TheNewsSheetAndADialogDimTheWindowAsItsSchemeDoes) {
    using platform::appearance::ColorScheme;
    auto* window = app->window();
    // Beside the cards, below the playlists' rows.
    const QPoint beside(12, window->height() / 2);
    const auto shown = [&] {
        return window->grabWindow().pixelColor(beside);
    };
    // Sum of the absolute channel differences, e.g. (130,130,130) against (127,131,130) gives
    // 3+1+0 = 4, within the tolerance of 9.
    const auto differs = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    for (const auto scheme : {ColorScheme::dark, ColorScheme::light}) {
        const bool dark = scheme == ColorScheme::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        platform.colorScheme->setColorScheme(scheme);
        // Waits until the window colour has followed the new scheme before taking the undimmed
        // sample.
        ASSERT_TRUE(processUntil([&] { return (window->color().lightnessF() < 0.4) == dark; }));
        const QColor plain = shown();
        ASSERT_EQ(plain.lightnessF() < 0.4, dark) << plain.name().toStdString();
        // Dark: darker than the window and not black; light: the style's grey, 60 % over the window.
        const auto dimmed = [&](const QColor& seen) {
            if (dark) {
                return seen.lightness() < plain.lightness() - 12 && seen.lightness() > 0;
            }
            // For a white window, 0.6×48 + 0.4×255 = 130.8, truncated to 130 in each channel.
            const QColor grey(0x30, 0x30, 0x30);
            const QColor expected(int(0.6 * grey.red() + 0.4 * plain.red()),
                                  int(0.6 * grey.green() + 0.4 * plain.green()),
                                  int(0.6 * grey.blue() + 0.4 * plain.blue()));
            return differs(seen, expected) <= 9;
        };
        for (const char* name : {"bulletinSheet", "homeLockedContentAlert"}) {
            SCOPED_TRACE(name);
            auto* popup = findObject(name);
            ASSERT_NE(popup, nullptr);
            // The bulletin is opened directly, while the alert needs a refused link to a locked
            // channel.
            if (std::string(name) == "bulletinSheet") {
                QMetaObject::invokeMethod(popup, "open");
            } else {
                // A link to locked content, refused.
                platform.authenticator->queueEvaluation({false, std::nullopt});
                OpenedUrls::of(*app->engine())->open(link(nightOwl));
            }
            ASSERT_TRUE(processUntil([&] { return popup->property("opened").toBool(); }));
            // Allows up to 5 s for a grab to show the dimmed colour after the popup reports itself
            // opened.
            EXPECT_TRUE(processUntil([&] { return dimmed(shown()); }, 5000))
                << "the window " << plain.name().toStdString() << " is shown dimmed as "
                << shown().name().toStdString();
            if (dark) {
                save(QStringLiteral("home-dim-%1-dark.png").arg(QString::fromLatin1(name)));
            }
            // Each popup is closed and waited out, so the next one starts over the plain window.
            QMetaObject::invokeMethod(popup, "close");
            ASSERT_TRUE(processUntil([&] { return !popup->property("visible").toBool(); }));
        }
    }
}

TEST_F(HomeTabsViewTest, ALinkToLockedContentRefusedShowsTheAlertAndClosesNothing) {
    auto* environment = app->environment();
    // The refusal is queued before the link, since opening Night Owl asks the authenticator.
    platform.authenticator->queueEvaluation({false, std::nullopt});
    OpenedUrls::of(*app->engine())->open(link(nightOwl));
    auto* alert = findObject("homeLockedContentAlert");
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(processUntil([&] { return alert->property("opened").toBool(); }));
    EXPECT_EQ(alert->property("title").toString(), "Locked content");
    // A refused link leaves the modal closer as it was and opens no player.
    EXPECT_FALSE(environment->modalCloser());
    EXPECT_FALSE(presenter()->isPresenting());
    save("home-locked-alert.png");
    QMetaObject::invokeMethod(alert, "close");
    ASSERT_TRUE(processUntil([&] { return !alert->property("visible").toBool(); }));
    EXPECT_FALSE(environment->modalCloser());
}

// World Report is open content, so its link goes straight to playing.
TEST_F(HomeTabsViewTest, ALinkTogglesTheModalCloserOfTheTabsAndOpensTheRootPlayer) {
    auto* environment = app->environment();
    select(1);
    OpenedUrls::of(*app->engine())->open(link(worldReport));
    // The link flips the modal closer first; the player follows after a delay.
    ASSERT_TRUE(processUntil([&] { return environment->modalCloser(); }));
    EXPECT_FALSE(presenter()->isPresenting()) << "the player waits 0.333 s";
    ASSERT_TRUE(processUntil([&] { return presenter()->isPresenting(); }, 5000));
    EXPECT_EQ(presenter()->channel()->name, "World Report");
    // The root player does not listen to the modal closer, which is why the next link does not
    // close it.
    EXPECT_FALSE(presenter()->hearsModalCloser());
    // The selected tab stays.
    EXPECT_EQ(find("homeTabBar")->property("currentIndex").toInt(), 1);

    // The root player is outside the modal closer's scope: a later link's toggle leaves it, and
    // the delayed assignment replaces it.
    OpenedUrls::of(*app->engine())->open(link(eveningDesk));
    // A second link flips the closer back to false, so it is a toggle, not a one-way signal.
    ASSERT_TRUE(processUntil([&] { return !environment->modalCloser(); }));
    // 150 ms after the toggle the first channel is still presented; the new one comes with the
    // delayed assignment.
    QTest::qWait(150);
    ASSERT_TRUE(presenter()->isPresenting());
    EXPECT_EQ(presenter()->channel()->name, "World Report");
    ASSERT_TRUE(processUntil(
        [&] { return presenter()->channel() && presenter()->channel()->name == "Evening Desk"; }, 5000));
    // Dismissed, so the player does not outlive the test.
    presenter()->dismiss();
}

TEST_F(HomeTabsViewTest, TheNewsBulletinIsTheRootsOwnAndALinkLeavesItOpen) {
    auto* bulletin = findObject("bulletinSheet");
    ASSERT_NE(bulletin, nullptr);
    QMetaObject::invokeMethod(bulletin, "open");
    ASSERT_TRUE(processUntil([&] { return bulletin->property("opened").toBool(); }));
    // The bulletin belongs to the root, and the modal closer's toggle does not hide it.
    OpenedUrls::of(*app->engine())->open(link(eveningDesk));
    ASSERT_TRUE(processUntil([&] { return app->environment()->modalCloser(); }));
    ASSERT_TRUE(processUntil([&] { return presenter()->isPresenting(); }, 5000));
    EXPECT_TRUE(bulletin->property("visible").toBool());
    presenter()->dismiss();
}

TEST_F(HomeTabsViewTest, ALinkClosesAListsPlayerAtOnceAndOpensTheRootPlayerAfterwards) {
    auto* environment = app->environment();
    // A player as a channel list presents it.
    const auto listed = Channel::fromDao(eveningDesk);
    // Presented the way a channel list does it, so this player is not the root's.
    presenter()->present(listed);
    ASSERT_TRUE(processUntil([&] { return findObject("playerViewModel") != nullptr; }));
    OpenedUrls::of(*app->engine())->open(link(worldReport));
    ASSERT_TRUE(processUntil([&] { return environment->modalCloser(); }));
    // The list's player must go away before the root player opens with the linked channel.
    ASSERT_TRUE(processUntil([&] { return !presenter()->isPresenting(); }, 5000));
    ASSERT_TRUE(processUntil([&] { return presenter()->isPresenting(); }, 5000));
    EXPECT_EQ(presenter()->channel()->name, "World Report");
    presenter()->dismiss();
}

// Every list of the app from the keyboard alone, over long lists: one Tab stop, the keys move the
// current row and keep it in view, the menu keys open its menu at it, and Return does what a click
// does.
struct ListKeysCase {
    // Used as the test name and by PrintTo.
    const char* name;
    // The home tab selected first; 0 means the Playlists split view.
    int tab;
    // The screen that holds the list, the list, and the control before it in the Tab order.
    const char* screen;
    const char* list;
    const char* before;
    // The playlist's section to open first, if any; the text searched for, if any.
    const char* section;
    const char* search;
    // An item of the row's menu.
    const char* menuItem;
};

// "Big" and "Cinema" are sections added by HomeListKeysTest's SetUp. "Film 1" prefixes only "Film
// 100" to "Film 119", because names are padded to three digits.
const ListKeysCase listKeysCases[] = {
    {"Playlists", 0, "playlistsView", "playlistList", "settingsButton", nullptr, nullptr, "menuShare"},
    {"Sections", 0, "splitSections", "sectionsList", "sectionsSearchField", nullptr, nullptr,
     "sectionLockAction"},
    {"SectionLiveChannels", 0, "splitChannels", "channelsList", "combinedChannelsSearch", "Big", nullptr,
     "channelMenu_play"},
    {"SectionPosters", 0, "splitChannels", "channelsList", "combinedChannelsSearch", "Cinema", nullptr,
     "channelMenu_play"},
    {"Favourites", 1, "favouriteChannelsView", "channelsList", "tabSearch", nullptr, nullptr,
     "channelMenu_favourite"},
    {"Recents", 2, "recentChannelsView", "channelsList", "tabSearch", nullptr, nullptr,
     "channelMenu_deleteRecent"},
    {"Search", 3, "searchChannelsView", "channelsList", "tabSearch", nullptr, "Film 1", "channelMenu_play"},
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ListKeysCase& c, std::ostream* out) {
    *out << c.name;
}

class HomeListKeysTest : public HomeTabsViewTest, public ::testing::WithParamInterface<ListKeysCase> {
protected:
    void SetUp() override {
        // The base SetUp seeds the four channels first; these rows add to them in the Open
        // playlist.
        HomeTabsViewTest::SetUp();
        // 300 favourite live channels and 120 favourite films in two more sections, and ten recents.
        const TVKDB::SectionDao big{TVKDB::Uuid::random(), "Big", 1, open.id};
        const TVKDB::SectionDao cinema{TVKDB::Uuid::random(), "Cinema", 2, open.id};
        std::vector<TVKDB::ChannelDao> rows;
        std::vector<TVKDB::RecentDao> recents;
        for (int number = 0; number < 300; ++number) {
            // Order is set to the number, so rows keep their numeric order within each section.
            rows.push_back(channel(big.id, numbered("Live", number).c_str(), ChannelType::live, true));
            rows.back().order = number;
        }
        for (int number = 0; number < 120; ++number) {
            rows.push_back(channel(cinema.id, numbered("Film", number).c_str(), ChannelType::vod, true));
            rows.back().order = number;
            // Films listed under a section need a name of their own to look them up by.
            rows.back().indexableName = "film." + std::to_string(number);
        }
        // Cut to microseconds before use as the recents' times.
        const auto now =
            std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
        // The ten recents are Live 000 to Live 009, each one minute older than the last, so Live
        // 000 is the newest.
        for (int number = 0; number < 10; ++number) {
            recents.push_back(
                {TVKDB::Uuid::random(), 0,
                 TVKDB::EntityUrn::fromUuid(rows[std::size_t(number)].id, TVKDB::EntityUrnType::channel),
                 now - std::chrono::minutes(number)});
        }
        app->database()->database().write([&](platform::sql::Database& c) {
            TVKDB::SectionDao::insertBatch(c, {big, cinema});
            TVKDB::ChannelDao::insertBatch(c, rows);
            for (const auto& recent : recents) {
                platform::sql::save(c, recent);
            }
        });
        app->window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->window()));
    }
    // Pads to three digits, e.g. ("Live", 7) gives "Live 007".
    static std::string numbered(const char* name, int number) {
        return QStringLiteral("%1 %2")
            .arg(QString::fromLatin1(name))
            .arg(number, 3, 10, QChar('0'))
            .toStdString();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(app->window(), key, modifiers);
    }
    PlaylistSplitViewModel* split() const {
        return find("playlistSplitView")->property("viewModel").value<PlaylistSplitViewModel*>();
    }
    // Skips invisible items together with everything under them.
    static void collect(QQuickItem* item, const std::function<bool(QQuickItem*)>& wanted,
                        std::vector<QQuickItem*>& found) {
        if (!item->isVisible()) {
            return;
        }
        if (wanted(item)) {
            found.push_back(item);
        }
        for (auto* child : item->childItems()) {
            collect(child, wanted, found);
        }
    }
    // The focus marks shown in the list.
    std::vector<QQuickItem*> marks() const { return testsupport::shownFramesIn(list); }
    // The texts of what the one mark shown marks, when it lies inside the list's visible part.
    std::vector<std::string> marked() const {
        const auto shown = marks();
        if (shown.size() != 1) {
            return {std::to_string(shown.size()) + " marks"};
        }
        auto* mark = shown.front();
        const auto area = mark->mapRectToItem(list, QRectF(0, 0, mark->width(), mark->height()));
        if (area.top() < 0 || area.bottom() > list->height() + 0.5) {
            return {"out of view at " + std::to_string(area.top())};
        }
        std::vector<QQuickItem*> labels;
        collect(
            mark->parentItem(), [](QQuickItem* item) { return item->inherits("QQuickText"); }, labels);
        std::vector<std::string> texts;
        for (auto* label : labels) {
            texts.push_back(label->property("text").toString().toStdString());
        }
        return texts;
    }
    // One row marked, in view, and not that one.
    bool movedInView(const std::string& from) const {
        const auto texts = marked();
        return marks().size() == 1 && !marks(from) &&
               (texts.empty() || texts.front().rfind("out of view", 0) != 0);
    }
    bool marks(const std::string& name) const {
        const auto texts = marked();
        return std::find(texts.begin(), texts.end(), name) != texts.end();
    }
    // The names of the list's first and last rows (or posters), and whether the first is a live
    // channel, from the screen's own view-model.
    void ends(std::string& first, std::string& last, bool& firstIsLive) const {
        firstIsLive = false;
        if (std::string_view(GetParam().list) == "playlistList") {
            const auto& rows = split()->sidebar()->playlists()->playlists();
            first = rows.front().name.toStdString();
            last = rows.back().name.toStdString();
        } else if (std::string_view(GetParam().list) == "sectionsList") {
            auto* model = screen->property("viewModel").value<SectionsViewModel*>();
            const auto& rows = model->sections()->sections();
            first = rows.front().name.toStdString();
            last = rows.back().name.toStdString();
        } else {
            // For channel lists the view-model hangs on the list's parent item.
            auto* model = list->parentItem()->property("viewModel").value<ChannelsViewModel*>();
            const auto sections = model->sections();
            first = sections.front().channels.front().name.toStdString();
            last = sections.back().channels.back().name.toStdString();
            firstIsLive = sections.front().type == ChannelType::live;
        }
    }

    // Both are set by the test before marks, marked or ends run, since those read them.
    QQuickItem* screen = nullptr;
    QQuickItem* list = nullptr;
};

TEST_P(HomeListKeysTest, TheListIsOneTabStopThatTheKeysMoveAndThatActsOnReturn) {
    const auto& c = GetParam();
    select(c.tab);
    if (c.tab == 0) {
        // Two playlists, Open and Locked, must be listed before Open is selected by its lower-case
        // id.
        ASSERT_TRUE(processUntil([&] { return split()->sidebar()->playlists()->count() == 2; }));
        ASSERT_TRUE(split()->sidebar()->selectRow(QString::fromStdString(open.id.lowercaseString())));
        // Waits until the sections screen and its row named sectionRow_2 exist.
        ASSERT_TRUE(processUntil([&] { return find("splitSections") && find("sectionRow_2"); }));
    }
    if (c.section) {
        auto* sections = find("splitSections")->property("viewModel").value<SectionsViewModel*>();
        for (const auto& section : sections->sections()->sections()) {
            // Selecting the section by name opens its channels in the split view.
            if (section.name == c.section) {
                split()->setSelectedSection(QVariant::fromValue(section));
            }
        }
        ASSERT_TRUE(processUntil([&] { return find("splitChannels") != nullptr; }));
    }
    screen = find(c.screen);
    ASSERT_NE(screen, nullptr);
    list = findIn(screen, c.list);
    ASSERT_NE(list, nullptr);
    if (c.search) {
        screen->property("viewModel").value<ChannelsTabViewModel*>()->setSearchText(c.search);
    }
    // Recents waits for more than five of its ten rows; the other lists wait for more than one
    // row.
    ASSERT_TRUE(processUntil([&] { return list->property("count").toInt() > (c.tab == 2 ? 5 : 1); }));
    std::string first, last;
    bool firstIsLive = false;
    ends(first, last, firstIsLive);
    if (c.search) {
        // The recents give way to what the text finds.
        ASSERT_TRUE(processUntil([&] {
            ends(first, last, firstIsLive);
            // Waits until both ends start with the searched text, e.g. "Film 100" and "Film 119".
            return first.rfind(c.search, 0) == 0 && last.rfind(c.search, 0) == 0;
        }));
    }

    // One Tab stop: Tab from the control before it reaches the list, the next Tab leaves it.
    findIn(screen, c.before)->forceActiveFocus(Qt::TabFocusReason);
    for (int tabs = 0; tabs < 8 && !list->hasActiveFocus(); ++tabs) {
        press(Qt::Key_Tab);
    }
    ASSERT_TRUE(list->hasActiveFocus());
    // Home makes the first row current, so the mark is on it.
    press(Qt::Key_Home);
    EXPECT_TRUE(marks(first)) << first;
    // Tab leaves the list at once and no mark is left showing; Shift+Tab comes back.
    press(Qt::Key_Tab);
    EXPECT_FALSE(list->hasActiveFocus()) << "its rows are no stops of their own";
    EXPECT_TRUE(marks().empty());
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(list->hasActiveFocus());

    // The keys move the current row, which stays in view.
    press(Qt::Key_End);
    EXPECT_TRUE(marks(last)) << last;
    press(Qt::Key_Home);
    EXPECT_TRUE(marks(first)) << first;
    press(Qt::Key_Down);
    EXPECT_EQ(marks().size(), 1u);
    EXPECT_TRUE(movedInView(first));
    press(Qt::Key_Up);
    EXPECT_TRUE(marks(first));
    // Page Down moves to another row that is still shown in view.
    press(Qt::Key_PageDown);
    EXPECT_EQ(marks().size(), 1u);
    EXPECT_TRUE(movedInView(first));
    press(Qt::Key_Home);

    // The menu keys open the current row's menu at it.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        SCOPED_TRACE(key);
        ASSERT_EQ(marks().size(), 1u);
        auto* mark = marks().front();
        // The row's rectangle is taken before the key, so the menu can be checked to overlap it.
        const auto area = mark->mapRectToScene(QRectF(0, 0, mark->width(), mark->height()));
        press(key, modifiers);
        QQuickItem* item = nullptr;
        ASSERT_TRUE(processUntil([&] {
            std::vector<QQuickItem*> found;
            collect(
                app->window()->contentItem(), [&](QQuickItem* i) { return i->objectName() == c.menuItem; },
                found);
            item = found.empty() ? nullptr : found.front();
            return item != nullptr;
        }));
        auto* menu = item->parentItem();
        // Climbs from the menu item to the popup's item to get the menu's rectangle.
        while (menu && !menu->inherits("QQuickPopupItem")) {
            menu = menu->parentItem();
        }
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(area.intersects(menu->mapRectToScene(QRectF(0, 0, menu->width(), menu->height()))))
            << "the menu opens at the row";
        // Escape closes the menu, and the keys and the mark go back to the first row.
        press(Qt::Key_Escape);
        ASSERT_TRUE(processUntil([&] { return !item->isVisible(); }));
        EXPECT_TRUE(processUntil([&] { return list->hasActiveFocus(); }));
        EXPECT_TRUE(marks(first));
    }

    // Return does what a click does.
    press(Qt::Key_Return);
    // Playlist and section rows select; a live channel plays; any other row opens the film's
    // details.
    if (c.tab == 0 && !c.section) {
        if (std::string_view(c.list) == "playlistList") {
            ASSERT_TRUE(processUntil([&] { return split()->hasSelectedPlaylist(); }));
            EXPECT_EQ(split()->selectedPlaylist()->name.toStdString(), first);
        } else {
            ASSERT_TRUE(processUntil([&] { return split()->hasSelectedSection(); }));
            EXPECT_EQ(split()->selectedSection()->name.toStdString(), first);
        }
    } else if (firstIsLive) {
        ASSERT_TRUE(processUntil([&] { return presenter()->isPresenting(); }));
        EXPECT_EQ(presenter()->channel()->name.toStdString(), first);
        presenter()->dismiss();
    } else {
        QQuickItem* detail = nullptr;
        ASSERT_TRUE(
            processUntil([&] { return (detail = find("vodChannelDetailView")) && detail->isVisible(); }));
        EXPECT_EQ(detail->property("channel").value<Channel>().name.toStdString(), first);
        // Climbs to the stack view and waits until it is no longer busy, so Escape does not arrive
        // during the push.
        auto* stack = detail->parentItem();
        while (stack && !stack->inherits("QQuickStackView")) {
            stack = stack->parentItem();
        }
        ASSERT_NE(stack, nullptr);
        ASSERT_TRUE(processUntil([&] { return !stack->property("busy").toBool(); }));
        // Escape comes back to the poster, which has the keys again.
        press(Qt::Key_Escape);
        ASSERT_TRUE(processUntil(
            [&] { return !find("vodChannelDetailView") || !find("vodChannelDetailView")->isVisible(); }));
        EXPECT_TRUE(processUntil([&] { return list->hasActiveFocus(); }));
        EXPECT_TRUE(marks(first));
    }
}

// Each instance is named after its case, e.g.
// Lists/HomeListKeysTest.TheListIsOneTabStopThatTheKeysMoveAndThatActsOnReturn/Favourites.
INSTANTIATE_TEST_SUITE_P(Lists, HomeListKeysTest, ::testing::ValuesIn(listKeysCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
