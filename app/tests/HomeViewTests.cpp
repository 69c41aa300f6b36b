/*
 * Starts the whole app over a test platform and checks the root window and its wiring. It checks
 * the four tab pages, where the keyboard focus lands once the opening bulletin closes, and that
 * the environment object hands out the app's own stores to C++ and QML. It also checks that the
 * programme update runs once at launch and that a failing background run is reported and does not
 * block later runs. Each test gets a new app from `SetUp`, and the fixture's update hook counts
 * runs and can be made to throw.
 */
#include "app/TalovenApp.hpp"
#include "platform/tests/support/ProcessUntil.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Links the app's static QML module, so scenes and components can `import Taloven`.
Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using testsupport::processUntil;

class HomeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Called first, before the app and its window are made.
        testsupport::application();
        // Replaces the platform's programme update with a coroutine that counts every run in
        // `updates`. While `failUpdates` is set, the run throws, which the last test uses to drive
        // the failure path.
        platform.programmeUpdate = [this]() -> QCoro::Task<> {
            ++updates;
            if (failUpdates) {
                throw std::runtime_error("guide request failed");
            }
            co_return;
        };
        app = std::make_unique<TalovenApp>(platform.make());
        // Every test relies on a shown scene with a window; without one, `find` would dereference
        // null.
        ASSERT_TRUE(app->showScene());
        ASSERT_NE(app->window(), nullptr);
    }

    // Through the visual tree: items a Repeater makes have no QObject parent to search.
    QQuickItem* find(const QString& name) const { return findIn(app->window()->contentItem(), name); }
    // Searches depth first and visits an item before its children. It returns the first item with
    // that object name, or null when none matches.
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

    testsupport::TestPlatform platform;
    int updates = 0;
    bool failUpdates = false;
    std::unique_ptr<TalovenApp> app;
};

TEST_F(HomeViewTest, RootWindowShowsFourTabsOpeningOnPlaylists) {
    auto* window = app->window();
    EXPECT_TRUE(window->isVisible());
    auto* tabBar = find("homeTabBar");
    ASSERT_NE(tabBar, nullptr);
    EXPECT_EQ(tabBar->property("count").toInt(), 4);
    EXPECT_EQ(tabBar->property("currentIndex").toInt(), 0);
    const QStringList titles{"Playlists", "Favourites", "Recents", "Search"};
    for (int index = 0; index < titles.size(); ++index) {
        const auto& title = titles[index];
        QQuickItem* tab = nullptr;
        // `itemAt` is a method of the QML tab bar, so it is called through the meta-object system,
        // and the tab comes back through `Q_RETURN_ARG`.
        ASSERT_TRUE(
            QMetaObject::invokeMethod(tabBar, "itemAt", Q_RETURN_ARG(QQuickItem*, tab), Q_ARG(int, index)));
        ASSERT_NE(tab, nullptr) << title.toStdString();
        EXPECT_EQ(tab->property("text").toString(), title);
        // Each page is found by the object name `homePage_` plus its tab title.
        auto* page = find("homePage_" + title);
        ASSERT_NE(page, nullptr) << title.toStdString();
        EXPECT_EQ(page->property("title").toString(), title);
    }
    EXPECT_TRUE(find("homePage_Playlists")->isVisible());
    EXPECT_FALSE(find("homePage_Search")->isVisible());

    // Switching tabs shows the other page.
    tabBar->setProperty("currentIndex", 3);
    EXPECT_TRUE(find("homePage_Search")->isVisible());
    EXPECT_FALSE(find("homePage_Playlists")->isVisible());

    // A picture of the window, to look at when the layout changes.
    const auto image = window->grabWindow();
    ASSERT_FALSE(image.isNull());
    // The grab is in device pixels. For example, an 800×600 window at ratio 2 gives a 1600×1200
    // image.
    EXPECT_EQ(image.size(), window->size() * window->devicePixelRatio());
    // Set TALOVEN_SCREENSHOT_DIR to keep it.
    const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", platform.root());
    EXPECT_TRUE(image.save(QDir(folder).filePath("home-view.png")));
}

// The keys start in the Playlists tab, not in the tab bar: once the news bulletin, which opens
// first, is closed with Return.
TEST_F(HomeViewTest, TheKeysStartInThePlaylistsTabOnceTheBulletinIsClosed) {
    auto* window = app->window();
    window->requestActivate();
    // Key clicks reach the window only once it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* bulletin = window->findChild<QObject*>(QStringLiteral("bulletinSheet"));
    ASSERT_NE(bulletin, nullptr);
    // Return is sent only after the bulletin has opened, so that the key lands on the bulletin and
    // not on whatever held focus before.
    ASSERT_TRUE(processUntil([&] { return bulletin->property("opened").toBool(); }));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(processUntil([&] { return !bulletin->property("visible").toBool(); }));
    auto* page = find(QStringLiteral("homePage_Playlists"));
    auto* focused = window->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    // The focused item only needs to lie somewhere inside the Playlists page, not be the page
    // itself.
    EXPECT_TRUE(page->isAncestorOf(focused)) << "focus is on " << focused->objectName().toStdString();
}

TEST_F(HomeViewTest, TheEnvironmentHoldsTheAppsStoresAndTheDefaultInstances) {
    auto* environment = app->environment();
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->homeStore(), app->homeStore());
    EXPECT_EQ(environment->playlistStore(), app->playlistStore());
    EXPECT_EQ(environment->sectionStore(), app->sectionStore());
    EXPECT_EQ(environment->authStore(), app->authStore());
    EXPECT_EQ(environment->channelsStore(), app->channelsStore());
    EXPECT_EQ(environment->programmesStore(), app->programmesStore());
    EXPECT_EQ(environment->recommStore(), app->recommStore());
    EXPECT_EQ(environment->movieInfoStore(), app->movieInfoStore());
    EXPECT_EQ(environment->programmeUpdater(), app->storedProgrammeUpdater());
    EXPECT_EQ(environment->channelImageStore(), app->channelImageStore());
    EXPECT_EQ(environment->screenReporter(), &app->screenReporter());
    // The service keys are compared with their defaults from the app's default services, so no
    // test has set them.
    EXPECT_EQ(environment->serviceMapping(), ServiceMappingKey::defaultValue(app->defaultServices()));
    EXPECT_EQ(environment->serviceEnvironmentMapping(),
              ServiceEnvironmentMappingKey::defaultValue(app->defaultServices()));
    EXPECT_EQ(environment->channelService(), ChannelServiceKey::defaultValue(app->defaultServices()));
    EXPECT_EQ(environment->movieService(), MovieServiceKey::defaultValue(app->defaultServices()));
    EXPECT_FALSE(environment->modalCloser());
    // QML sees the same object.
    QQmlComponent component(app->engine());
    // A small QML object reads `AppEnvironment` and two of its stores. No URL is given, because
    // the component's source is inline.
    component.setData("import QtQml\nimport Taloven\nQtObject { property var env: AppEnvironment; "
                      "property var store: AppEnvironment.homeStore; "
                      "property var channels: AppEnvironment.channelsStore }",
                      QUrl());
    // Owns the created object so it is deleted at the end of the test; `create` gives null on
    // error, which the next assertion reports.
    std::unique_ptr<QObject> probe(component.create());
    ASSERT_TRUE(probe) << component.errorString().toStdString();
    EXPECT_EQ(probe->property("env").value<QObject*>(), environment);
    EXPECT_EQ(probe->property("store").value<QObject*>(), app->homeStore());
    EXPECT_EQ(probe->property("channels").value<QObject*>(), app->channelsStore());
}

TEST_F(HomeViewTest, TheLaunchUpdateRunsOnceWhenTheWindowShows) {
    ASSERT_TRUE(processUntil([&] { return updates == 1; }));
    // One more pass of the event loop after the first run, so that a second run would show before
    // the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(updates, 1);
}

TEST_F(HomeViewTest, TheBackgroundTaskRunsTheUpdateAndEndsNormallyWhenItFails) {
    ASSERT_TRUE(processUntil([&] { return updates == 1; }));
    failUpdates = true;
    // Submitted with a due time one second in the past, so `runDueTasks` runs it at once.
    platform.taskScheduler->submit({"ProgrammeUpdater", QDateTime::currentDateTimeUtc().addSecs(-1)});
    platform.taskScheduler->runDueTasks();
    ASSERT_TRUE(processUntil([&] { return updates == 2; }));
    // The thrown error reaches the crash reporter exactly once, with the exception's message as
    // its description.
    ASSERT_EQ(platform.crashReporter->captured().size(), 1u) << "reported once";
    EXPECT_EQ(platform.crashReporter->captured()[0].description, "guide request failed");
    // The scheduler took the task as ended: a new request runs again.
    platform.taskScheduler->submit({"ProgrammeUpdater", QDateTime::currentDateTimeUtc().addSecs(-1)});
    platform.taskScheduler->runDueTasks();
    ASSERT_TRUE(processUntil([&] { return updates == 3; }));
}

} // namespace
