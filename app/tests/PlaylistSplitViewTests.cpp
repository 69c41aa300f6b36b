// The playlist split browser in the app's window, offscreen: its three columns at a wide width and
// its drill-down stack at a narrow one, over the app's stores on a seeded database file.
#include "app/Models/RecordConversion.hpp"
#include "app/TalovenApp.hpp"
#include "app/Views/Playlists/PlaylistsViewModel.hpp"
#include "app/Views/Sections/PlaylistSplitViewModel.hpp"
#include "app/Views/Sections/SectionsViewModel.hpp"
#include "database/ChannelDao.hpp"
#include "database/LockedItemDao.hpp"
#include "database/PlaylistDao.hpp"
#include "database/SectionDao.hpp"
#include "platform/sql/Record.hpp"
#include "platform/tests/support/ProcessUntil.hpp"
#include "support/FocusMarks.hpp"
#include "support/TabWalk.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using TVKDB::ChannelType;

using testsupport::processUntil;

class PlaylistSplitViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::application();
        platform.programmeUpdate = []() -> QCoro::Task<> {
            co_return;
        };
        app = std::make_unique<TalovenApp>(platform.make());
        // The bulletin of this version was seen: no sheet over the columns.
        platform.markBulletinSeen();
        seed();
        const bool shown = app->showScene();
        if (!shown) {
            app->log().flush();
            for (const auto& entry : QDir(platform.root() + "/data/Logs").entryInfoList(QDir::Files)) {
                QFile file(entry.filePath());
                file.open(QIODevice::ReadOnly);
                std::cerr << file.readAll().toStdString();
            }
        }
        ASSERT_TRUE(shown);
        split = find("playlistSplitView");
        ASSERT_NE(split, nullptr);
        model = split->property("viewModel").value<PlaylistSplitViewModel*>();
        ASSERT_NE(model, nullptr);
        sidebar = model->sidebar();
        ASSERT_NE(sidebar, nullptr);
        ASSERT_TRUE(processUntil([&] { return sidebar->playlists()->rowCount() == 2; }));
    }

    TVKDB::Uuid addPlaylist(const char* name, bool locked) {
        TVKDB::PlaylistDao record;
        record.id = TVKDB::Uuid::random();
        record.name = name;
        record.m3uUrl = std::string("http://playlists.invalid/") + name + ".m3u";
        app->database()->database().write([&](platform::sql::Database& c) {
            platform::sql::save(c, record);
            if (locked) {
                platform::sql::save(c, TVKDB::LockedItemDao{TVKDB::Uuid::random(),
                                                            TVKDB::EntityUrn::fromUuid(
                                                                record.id, TVKDB::EntityUrnType::playlist)});
            }
        });
        return record.id;
    }
    void addSection(const TVKDB::Uuid& playlist, const char* name, std::int64_t order,
                    std::vector<std::pair<const char*, ChannelType>> channels) {
        const TVKDB::SectionDao section{TVKDB::Uuid::random(), name, order, playlist};
        std::vector<TVKDB::ChannelDao> rows;
        std::int64_t channelOrder = 0;
        for (const auto& [channelName, type] : channels) {
            TVKDB::ChannelDao row;
            row.id = TVKDB::Uuid::random();
            row.indexableName = "ext";
            row.order = channelOrder++;
            row.url = "http://streams.invalid/" + row.id.lowercaseString() + ".ts";
            row.name = channelName;
            row.nameRaw = channelName;
            row.sectionId = section.id;
            row.channelType = type;
            rows.push_back(row);
        }
        app->database()->database().write([&](platform::sql::Database& c) {
            TVKDB::SectionDao::insertBatch(c, {section});
            TVKDB::ChannelDao::insertBatch(c, rows);
        });
    }
    void seed() {
        const auto open = addPlaylist("Open", false);
        addSection(open, "News", 0,
                   {{"World Report", ChannelType::live}, {"Copper Meridian", ChannelType::vod}});
        addSection(open, "Kids", 1, {{"Cartoon Club", ChannelType::live}});
        const auto locked = addPlaylist("Locked", true);
        addSection(locked, "Late", 0, {{"Night Owl", ChannelType::live}});
    }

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
    // The narrow stack's page transitions have ended.
    bool settled() const { return !find("splitCompactStack")->property("busy").toBool(); }
    bool shows(const QString& name) const {
        auto* item = find(name);
        return item && item->isVisible() && item->width() > 0;
    }
    void resize(int width) {
        app->window()->resize(width, 700);
        processUntil([&] { return app->window()->width() == width; });
        QCoreApplication::processEvents();
    }
    std::optional<Playlist> row(const char* name) const {
        for (const auto& playlist : sidebar->playlists()->playlists()) {
            if (playlist.name == name) {
                return playlist;
            }
        }
        return std::nullopt;
    }
    void keepPicture(const QString& name) {
        const auto image = app->window()->grabWindow();
        ASSERT_FALSE(image.isNull());
        const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", platform.root());
        EXPECT_TRUE(image.save(QDir(folder).filePath(name)));
    }

    void clickSection(int row);
    void clickAt(QQuickItem* item) const {
        QTest::mouseClick(app->window(), Qt::LeftButton, {},
                          item->mapToScene({item->width() / 2, item->height() / 2}).toPoint());
    }

    // The buttons shown (rows included) that do not lie wholly inside the window, with where they are.
    std::vector<std::string> buttonsOutsideTheWindow() const {
        std::vector<std::string> outside;
        const QRectF window(0, 0, app->window()->width(), app->window()->height());
        collectOutside(app->window()->contentItem(), window, outside);
        return outside;
    }
    static void collectOutside(QQuickItem* item, const QRectF& window, std::vector<std::string>& outside) {
        if (!item->isVisible()) {
            return;
        }
        const auto area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (item->inherits("QQuickAbstractButton") && !area.isEmpty() && !window.contains(area)) {
            const auto name = item->objectName().isEmpty()
                                  ? QString::fromLatin1(item->metaObject()->className())
                                  : item->objectName();
            outside.push_back(QStringLiteral("%1 at %2,%3 %4×%5")
                                  .arg(name)
                                  .arg(area.x())
                                  .arg(area.y())
                                  .arg(area.width())
                                  .arg(area.height())
                                  .toStdString());
        }
        for (auto* child : item->childItems()) {
            collectOutside(child, window, outside);
        }
    }

    static void collectVisible(QQuickItem* item, const QString& name, std::vector<QQuickItem*>& found) {
        if (!item->isVisible()) {
            return;
        }
        if (item->objectName() == name) {
            found.push_back(item);
        }
        for (auto* child : item->childItems()) {
            collectVisible(child, name, found);
        }
    }

    testsupport::TestPlatform platform;
    std::unique_ptr<TalovenApp> app;
    QQuickItem* split = nullptr;
    PlaylistSplitViewModel* model = nullptr;
    PlaylistsViewModel* sidebar = nullptr;
};

// A section row of the sections column, clicked.
void PlaylistSplitViewTest::clickSection(int row) {
    QQuickItem* item = nullptr;
    ASSERT_TRUE(processUntil(
        [&] { return (item = find("sectionRow_" + QString::number(row))) && item->isVisible(); }));
    QTest::mouseClick(app->window(), Qt::LeftButton, {}, item->mapToScene({40, 20}).toPoint());
}

TEST_F(PlaylistSplitViewTest, AWideWindowShowsTheThreeColumnsSideBySide) {
    resize(1100);
    EXPECT_FALSE(split->property("compact").toBool());
    // At start both placeholders show beside the playlists.
    EXPECT_TRUE(shows("playlistsView"));
    ASSERT_TRUE(shows("splitContentPlaceholder"));
    auto* content = find("splitContentPlaceholder");
    EXPECT_EQ(content->property("title").toString(), "Select a playlist");
    EXPECT_EQ(content->property("description").toString(), "Select or add a playlist first.");
    EXPECT_EQ(content->property("symbol").toString(), "list.bullet");
    ASSERT_TRUE(shows("splitDetailPlaceholder"));
    auto* detail = find("splitDetailPlaceholder");
    EXPECT_EQ(detail->property("title").toString(), "Pick a section");
    EXPECT_EQ(detail->property("description").toString(),
              "Select a playlist section to browse your channels to start streaming.");
    EXPECT_EQ(detail->property("symbol").toString(), "list.bullet");

    // A playlist chosen: its sections, and still the detail placeholder.
    ASSERT_TRUE(sidebar->select(row("Open")));
    ASSERT_TRUE(processUntil([&] { return shows("splitSections") && shows("sectionRow_1"); }));
    EXPECT_FALSE(shows("splitContentPlaceholder"));
    EXPECT_TRUE(shows("splitDetailPlaceholder"));
    auto* sections = find("splitSections");

    // A section picked: its channels.
    clickSection(0);
    ASSERT_TRUE(processUntil([&] { return shows("splitChannels"); }));
    EXPECT_FALSE(shows("splitDetailPlaceholder"));
    EXPECT_EQ(find("combinedChannelsTitle")->property("text").toString(), "News");
    EXPECT_EQ(model->selectedSection()->name, "News");
    // The three columns share the width.
    EXPECT_GT(find("playlistsView")->width(), 200);
    EXPECT_GT(sections->width(), 200);
    EXPECT_GT(find("splitChannels")->width(), 280);
    ASSERT_TRUE(processUntil([&] { return shows("liveRow"); }));
    keepPicture("playlist-split-view-wide.png");

    // A type chosen in the sections list is the channel list's filter, and the reverse.
    model->setFilterByChannelType(1);
    auto* channels = find("splitChannels")->property("viewModel").value<QObject*>();
    auto* filter = channels->property("channelType").value<QObject*>();
    EXPECT_EQ(filter->property("rawValue").toInt(), 1);
    filter->setProperty("rawValue", 0);
    EXPECT_EQ(sections->property("viewModel").value<QObject*>()->property("channelType").toInt(), 0);

    // Another playlist: the same sections list, given the new playlist; the section and the filter
    // stay until another section is picked.
    ASSERT_TRUE(sidebar->select(row("Locked")));
    auto* sectionsModel = sections->property("viewModel").value<SectionsViewModel*>();
    ASSERT_NE(sectionsModel, nullptr);
    ASSERT_TRUE(processUntil([&] {
        const auto& rows = sectionsModel->sections()->sections();
        return rows.size() == 1 && rows[0].name == "Late" && shows("sectionRow_0");
    }));
    EXPECT_EQ(find("sectionsTitle")->property("text").toString(), "Locked");
    EXPECT_EQ(find("splitSections"), sections);
    EXPECT_EQ(model->selectedSection()->name, "News");
    EXPECT_TRUE(shows("splitChannels"));
    EXPECT_EQ(model->filterByChannelType(), 0);
    clickSection(0);
    ASSERT_TRUE(
        processUntil([&] { return find("combinedChannelsTitle")->property("text").toString() == "Late"; }));

    // Leaving the tab and coming back shows the same choices.
    auto* tabBar = find("homeTabBar");
    tabBar->setProperty("currentIndex", 1);
    EXPECT_FALSE(shows("splitChannels"));
    tabBar->setProperty("currentIndex", 0);
    ASSERT_TRUE(processUntil([&] { return shows("splitChannels"); }));
    EXPECT_EQ(model->selectedPlaylist()->name, "Locked");
    EXPECT_EQ(model->selectedSection()->name, "Late");
    EXPECT_EQ(model->filterByChannelType(), 0);
}

TEST_F(PlaylistSplitViewTest, ARefusedPlaylistGateHidesTheChannelsOfItsSection) {
    resize(1100);
    platform.authenticator->queueEvaluation({false, std::nullopt});
    const auto locked = row("Locked");
    ASSERT_TRUE(sidebar->select(locked));
    ASSERT_TRUE(processUntil([&] { return shows("sectionsLockedView"); }));
    // A section of that playlist, chosen before the refusal, is not shown.
    Section late;
    late.id = QUuid::createUuid();
    late.name = "Late";
    late.playlistId = locked->id;
    model->setSelectedSection(QVariant::fromValue(late));
    ASSERT_TRUE(processUntil([&] { return shows("splitDetailLocked"); }));
    EXPECT_FALSE(shows("splitChannels"));
    EXPECT_EQ(find("splitDetailLocked")->property("title").toString(), "Playlist locked");
    // The gate granted later: the channels show again.
    ASSERT_TRUE(sidebar->select(row("Open")));
    ASSERT_TRUE(sidebar->select(locked));
    ASSERT_TRUE(processUntil([&] { return shows("splitChannels"); }));
    EXPECT_FALSE(shows("splitDetailLocked"));
}

TEST_F(PlaylistSplitViewTest, ANarrowWindowShowsTheSameColumnsAsOneDrillDownStack) {
    resize(1100);
    ASSERT_TRUE(sidebar->select(row("Open")));
    ASSERT_TRUE(processUntil([&] { return shows("sectionRow_1"); }));
    auto* sections = find("splitSections");
    clickSection(1);
    ASSERT_TRUE(processUntil([&] { return shows("splitChannels"); }));

    // Narrow: the deepest column alone, with the way back; the columns keep their state.
    resize(480);
    ASSERT_TRUE(split->property("compact").toBool());
    ASSERT_TRUE(processUntil([&] {
        return settled() && shows("splitChannels") && !shows("playlistsView") && !shows("splitSections");
    }));
    EXPECT_EQ(find("splitSections"), sections);
    EXPECT_NEAR(find("splitChannels")->width(), 480, 1);
    keepPicture("playlist-split-view-narrow-channels.png");

    // Back over a screen pushed on the channels (a film's) closes that screen first.
    auto* back = find("splitCompactDetail")->findChild<QQuickItem*>("splitBackButton");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->property("text").toString(), "‹ Open");
    auto* detailStack = find("splitDetailStack");
    QQmlExpression push(qmlContext(detailStack), detailStack,
                        "detailStack.push(Qt.createQmlObject('import QtQuick; Item {}', detailStack))");
    push.evaluate();
    ASSERT_FALSE(push.hasError()) << push.error().toString().toStdString();
    ASSERT_TRUE(processUntil([&] { return detailStack->property("depth").toInt() == 2; }));
    QMetaObject::invokeMethod(back, "clicked");
    ASSERT_TRUE(processUntil([&] { return detailStack->property("depth").toInt() == 1; }));
    EXPECT_TRUE(model->hasSelectedSection());

    // Back: the sections, the section's choice cleared.
    QMetaObject::invokeMethod(back, "clicked");
    ASSERT_TRUE(processUntil([&] { return settled() && shows("splitSections") && !shows("splitChannels"); }));
    EXPECT_FALSE(model->hasSelectedSection());
    EXPECT_FALSE(shows("playlistsView"));
    keepPicture("playlist-split-view-narrow-sections.png");

    // Back again: the playlists, nothing chosen; choosing the same playlist goes down again.
    QMetaObject::invokeMethod(find("splitCompactContent")->findChild<QQuickItem*>("splitBackButton"),
                              "clicked");
    ASSERT_TRUE(processUntil([&] { return shows("playlistsView") && !shows("splitSections"); }));
    EXPECT_FALSE(model->hasSelectedPlaylist());
    ASSERT_TRUE(sidebar->select(row("Open")));
    ASSERT_TRUE(processUntil([&] { return shows("splitSections") && !shows("playlistsView"); }));
    clickSection(0);
    ASSERT_TRUE(processUntil([&] { return shows("splitChannels"); }));

    // Wide again: the three columns with the same choices.
    resize(1100);
    ASSERT_TRUE(processUntil(
        [&] { return shows("playlistsView") && shows("splitSections") && shows("splitChannels"); }));
    EXPECT_EQ(model->selectedSection()->name, "News");
}

// Once a section's channels exist, the Playlists tab holds Ctrl+F beside the other tabs: each tab's
// key goes to its own search field, and the Playlists tab's to the section's.
TEST_F(PlaylistSplitViewTest, CtrlFGoesToTheSearchFieldOfTheTabShown) {
    resize(1100);
    ASSERT_TRUE(sidebar->select(row("Open")));
    clickSection(0);
    ASSERT_TRUE(processUntil([&] { return shows("splitChannels"); }));
    auto* window = app->window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const struct {
        const char* tab;
        const char* page;
        const char* field;
    } tabs[] = {{"Favourites", "favouriteChannelsView", "tabSearch"},
                {"Recents", "recentChannelsView", "tabSearch"},
                {"Search", "searchChannelsView", "tabSearch"},
                {"Playlists", "splitChannels", "combinedChannelsSearch"}};
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.tab);
        clickAt(find(QStringLiteral("homeTab_") + tab.tab));
        ASSERT_TRUE(processUntil([&] { return shows(tab.page); }));
        auto* field = findIn(find(tab.page), tab.field);
        ASSERT_NE(field, nullptr);
        ASSERT_FALSE(field->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(field->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_W);
        EXPECT_EQ(field->property("text").toString(), "w") << "typing goes to the field";
        QTest::keyClick(window, Qt::Key_Escape);
    }
}

// The narrow window's Back acts only while the Playlists tab shows.
TEST_F(PlaylistSplitViewTest, BackInAnotherTabLeavesTheNarrowStackAsItIs) {
    resize(480);
    ASSERT_TRUE(sidebar->select(row("Open")));
    ASSERT_TRUE(processUntil([&] { return settled() && shows("sectionRow_0"); }));
    clickSection(0);
    ASSERT_TRUE(processUntil([&] { return settled() && shows("splitChannels"); }));
    auto* window = app->window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const QKeySequence back(QKeySequence::Back);
    ASSERT_FALSE(back.isEmpty());

    clickAt(find("homeTab_Favourites"));
    ASSERT_TRUE(processUntil([&] { return shows("favouriteChannelsView"); }));
    QTest::keySequence(window, back);
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->hasSelectedSection());

    clickAt(find("homeTab_Playlists"));
    ASSERT_TRUE(processUntil([&] { return settled() && shows("splitChannels"); }));
    QTest::keySequence(window, back);
    EXPECT_TRUE(processUntil([&] { return settled() && shows("splitSections"); }));
    EXPECT_FALSE(model->hasSelectedSection());
}

// At the window's smallest size, at the widest size that shows the columns one at a time and at the
// narrowest that shows them side by side, every control of each column shown is inside the window.
TEST_F(PlaylistSplitViewTest, EveryControlOfTheColumnsLiesInsideTheWindowAtAnySizeItAllows) {
    auto* window = app->window();
    const QSize smallest = window->minimumSize();
    ASSERT_GT(smallest.width(), 0) << "the window has a smallest size";
    ASSERT_GT(smallest.height(), 0);
    const auto compactWidth = static_cast<int>(split->property("compactWidth").toReal());
    const QSize sizes[] = {
        smallest, {760, 520}, {compactWidth - 1, smallest.height()}, {compactWidth, smallest.height()}};
    for (const auto& wanted : sizes) {
        const auto size = wanted.expandedTo(smallest);
        SCOPED_TRACE(QStringLiteral("%1×%2").arg(size.width()).arg(size.height()).toStdString());
        window->resize(size);
        ASSERT_TRUE(processUntil([&] { return window->size() == size; }));
        ASSERT_TRUE(sidebar->select(row("Open")));
        ASSERT_TRUE(processUntil([&] { return settled() && shows("sectionRow_0"); }));
        clickSection(0);
        ASSERT_TRUE(processUntil([&] { return settled() && shows("splitChannels") && shows("liveRow"); }));
        const auto name = QStringLiteral("playlist-split-view-%1x%2").arg(size.width()).arg(size.height());
        keepPicture(name + ".png");
        EXPECT_EQ(buttonsOutsideTheWindow(), std::vector<std::string>{});
        if (split->property("compact").toBool()) {
            // One column at a time: the sections, then the playlists.
            clickAt(find("splitCompactDetail")->findChild<QQuickItem*>("splitBackButton"));
            ASSERT_TRUE(processUntil([&] { return settled() && shows("splitSections"); }));
            EXPECT_EQ(buttonsOutsideTheWindow(), std::vector<std::string>{});
            clickAt(find("splitCompactContent")->findChild<QQuickItem*>("splitBackButton"));
            ASSERT_TRUE(processUntil([&] { return settled() && shows("playlistsView"); }));
            EXPECT_EQ(buttonsOutsideTheWindow(), std::vector<std::string>{});
        } else {
            EXPECT_TRUE(shows("playlistsView") && shows("splitSections"));
        }
    }
    // The other tabs at the smallest size.
    window->resize(smallest);
    ASSERT_TRUE(processUntil([&] { return window->size() == smallest; }));
    for (const auto& [tab, page] :
         {std::pair{"Favourites", "favouriteChannelsView"}, std::pair{"Recents", "recentChannelsView"},
          std::pair{"Search", "searchChannelsView"}}) {
        SCOPED_TRACE(tab);
        clickAt(find(QStringLiteral("homeTab_") + tab));
        ASSERT_TRUE(processUntil([&] { return shows(page); }));
        EXPECT_EQ(buttonsOutsideTheWindow(), std::vector<std::string>{});
    }
}

// The columns from the keyboard alone, wide and narrow: a playlist chosen with Return, then a section,
// takes the keys on into the column it opens (on a narrow window the column left is hidden); a
// film opened from the channels and left with Escape gives them back to its poster.
TEST_F(PlaylistSplitViewTest, TheKeysGoOnIntoTheColumnThatAChoiceOpens) {
    auto* window = app->window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window, key, modifiers);
    };
    const auto hasTheKeys = [&](const char* screen, const char* list) {
        auto* column = find(screen);
        auto* found = column ? findIn(column, list) : nullptr;
        return found && found->hasActiveFocus();
    };
    // A section of films, whose film the channels show as a poster.
    addSection(RecordConversion::uuid(row("Open")->id), "Films", 2, {{"Glass Orchard", ChannelType::vod}});
    app->database()->database().write([](platform::sql::Database& c) {
        c.execute("UPDATE DbChannel SET IndexableName='glass.orchard' WHERE Name='Glass Orchard'", {});
    });
    for (const int width : {480, 1100}) {
        const bool narrow = width < 900;
        SCOPED_TRACE(narrow ? "narrow" : "wide");
        resize(width);
        ASSERT_TRUE(processUntil([&] { return settled() && shows("playlistsView"); }));
        // Into the playlists, onto "Open", and Return.
        find("settingsButton")->forceActiveFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        ASSERT_TRUE(hasTheKeys("playlistsView", "playlistList"));
        press(Qt::Key_Home);
        const auto& rows = sidebar->playlists()->playlists();
        const auto open =
            std::find_if(rows.begin(), rows.end(), [](const Playlist& p) { return p.name == "Open"; });
        for (auto at = rows.begin(); at != open; ++at) {
            press(Qt::Key_Down);
        }
        press(Qt::Key_Return);
        ASSERT_TRUE(processUntil([&] { return model->hasSelectedPlaylist() && shows("sectionRow_1"); }));
        EXPECT_EQ(model->selectedPlaylist()->name, "Open");
        if (narrow) {
            ASSERT_TRUE(processUntil([&] {
                return settled() && hasTheKeys("splitSections", "sectionsList");
            })) << "the sections, now that the playlists are hidden";
        } else {
            EXPECT_TRUE(hasTheKeys("playlistsView", "playlistList")) << "the playlists stay beside";
            ASSERT_TRUE(processUntil([&] { return shows("sectionRow_2"); }));
            keepPicture("playlist-split-keyboard-playlists.png");
            for (int tabs = 0; tabs < 6 && !hasTheKeys("splitSections", "sectionsList"); ++tabs) {
                press(Qt::Key_Tab);
            }
            ASSERT_TRUE(hasTheKeys("splitSections", "sectionsList"));
        }
        // The last section ("Films"), and Return: its channels take the keys.
        ASSERT_TRUE(processUntil([&] { return shows("sectionRow_2"); }));
        press(Qt::Key_End);
        press(Qt::Key_Return);
        ASSERT_TRUE(processUntil([&] { return settled() && shows("splitChannels"); }));
        EXPECT_EQ(model->selectedSection()->name, "Films");
        ASSERT_TRUE(processUntil([&] { return hasTheKeys("splitChannels", "channelsList"); }));
        if (!narrow) {
            // The section chosen, and the keys' mark on the film beside it.
            keepPicture("playlist-split-keyboard-channels.png");
        }

        // Return opens the film; Escape goes back to its poster.
        ASSERT_TRUE(processUntil([&] {
            std::vector<QQuickItem*> posters;
            collectVisible(find("splitChannels"), "posterCell", posters);
            return !posters.empty();
        }));
        press(Qt::Key_Return);
        auto* detailStack = find("splitDetailStack");
        ASSERT_TRUE(processUntil([&] {
            return detailStack->property("depth").toInt() == 2 && !detailStack->property("busy").toBool();
        }));
        auto* film = find("vodChannelDetailView");
        ASSERT_NE(film, nullptr);
        EXPECT_EQ(film->property("channel").value<Channel>().name, "Glass Orchard");
        press(Qt::Key_Escape);
        ASSERT_TRUE(processUntil([&] {
            return detailStack->property("depth").toInt() == 1 && !detailStack->property("busy").toBool();
        }));
        EXPECT_TRUE(hasTheKeys("splitChannels", "channelsList")) << "back on the film's poster";
        std::vector<QQuickItem*> marks;
        collectVisible(find("splitChannels"), "posterFocusFrame", marks);
        EXPECT_EQ(marks.size(), 1u);

        // Up into the channels' search field and back to the sections: another section chosen with
        // Return gives the keys to its channels' list, not to the field they last left.
        for (int tabs = 0; tabs < 6 && !hasTheKeys("splitChannels", "combinedChannelsSearch"); ++tabs) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
        }
        ASSERT_TRUE(hasTheKeys("splitChannels", "combinedChannelsSearch"));
        if (narrow) {
            press(Qt::Key_Left, Qt::AltModifier);
            ASSERT_TRUE(
                processUntil([&] { return settled() && hasTheKeys("splitSections", "sectionsList"); }));
        } else {
            for (int tabs = 0; tabs < 6 && !hasTheKeys("splitSections", "sectionsList"); ++tabs) {
                press(Qt::Key_Backtab, Qt::ShiftModifier);
            }
            ASSERT_TRUE(hasTheKeys("splitSections", "sectionsList"));
        }
        press(Qt::Key_Home);
        press(Qt::Key_Return);
        ASSERT_TRUE(processUntil([&] { return settled() && model->selectedSection()->name != "Films"; }));
        EXPECT_TRUE(processUntil([&] { return hasTheKeys("splitChannels", "channelsList"); }));

        if (narrow) {
            // Back: the sections, which take the keys again.
            press(Qt::Key_Left, Qt::AltModifier);
            ASSERT_TRUE(processUntil([&] { return settled() && shows("splitSections"); }));
            EXPECT_TRUE(processUntil([&] { return hasTheKeys("splitSections", "sectionsList"); }));
            press(Qt::Key_Left, Qt::AltModifier);
            ASSERT_TRUE(processUntil([&] { return settled() && shows("playlistsView"); }));
            EXPECT_TRUE(processUntil([&] { return hasTheKeys("playlistsView", "playlistList"); }));
        }
    }
}

// A section chosen again by keys, after another one, starts on its first row: marked, in view, and
// Down moves from it by one. Another section, chosen with the mouse after scrolling, opens at its top
// too.
TEST_F(PlaylistSplitViewTest, ASectionChosenAgainByKeysStartsOnItsFirstRow) {
    auto* window = app->window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const auto open = RecordConversion::uuid(row("Open")->id);
    std::vector<std::pair<const char*, ChannelType>> live;
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (int i = 1; i <= 30; ++i) {
            all.push_back("Channel " + std::to_string(i));
        }
        return all;
    }();
    for (const auto& name : names) {
        live.emplace_back(name.c_str(), ChannelType::live);
    }
    addSection(open, "Live TV", 2, live);
    addSection(open, "Films", 3,
               {{"Glass Orchard", ChannelType::vod},
                {"Copper Meridian", ChannelType::vod},
                {"Silent Harbour", ChannelType::vod}});
    std::vector<std::pair<const char*, ChannelType>> sport;
    for (std::size_t i = 0; i < 12; ++i) {
        sport.emplace_back(names[i].c_str(), ChannelType::live);
    }
    addSection(open, "Sport", 4, sport);
    // A section lists no film of the indexable name "ext", the one addSection gives.
    app->database()->database().write([](platform::sql::Database& c) {
        c.execute("UPDATE DbChannel SET IndexableName='film' WHERE ChannelType=1", {});
    });
    resize(1100);
    ASSERT_TRUE(sidebar->select(row("Open")));
    ASSERT_TRUE(processUntil([&] { return shows("sectionRow_4"); }));

    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window, key, modifiers);
    };
    const auto hasTheKeys = [&](const char* screen, const char* name) {
        auto* column = find(screen);
        auto* found = column ? findIn(column, name) : nullptr;
        return found && found->hasActiveFocus();
    };
    const auto channelsList = [&] {
        return findIn(find("splitChannels"), "channelsList");
    };
    // The channel whose row shows the one mark inside the list's view; empty otherwise.
    const auto markedChannel = [&]() -> QString {
        auto* list = channelsList();
        std::vector<QQuickItem*> marks;
        collectVisible(list, "liveRowFocusFrame", marks);
        if (marks.size() != 1) {
            return QString::number(marks.size()) + " marks";
        }
        const auto area = marks[0]->mapRectToItem(list, QRectF(0, 0, marks[0]->width(), marks[0]->height()));
        if (area.top() < 0 || area.bottom() > list->height()) {
            return "a mark out of view";
        }
        for (auto* item = marks[0]->parentItem(); item; item = item->parentItem()) {
            if (item->property("channel").isValid() && item->property("kind").toString() == "live") {
                return item->property("channel").value<Channel>().name;
            }
        }
        return "an unknown row";
    };
    const auto toTheSections = [&](Qt::Key tab, Qt::KeyboardModifiers modifiers) {
        for (int tabs = 0; tabs < 8 && !hasTheKeys("splitSections", "sectionsList"); ++tabs) {
            press(tab, modifiers);
        }
        return hasTheKeys("splitSections", "sectionsList");
    };
    const auto backToTheSections = [&] {
        return toTheSections(Qt::Key_Backtab, Qt::ShiftModifier);
    };
    // Up or Down to the section of that row, then Return.
    const auto chooseSection = [&](int row) {
        auto* sections = findIn(find("splitSections"), "sectionsList");
        for (int presses = 0; presses < 8 && sections->property("currentIndex").toInt() != row; ++presses) {
            press(sections->property("currentIndex").toInt() < row ? Qt::Key_Down : Qt::Key_Up);
        }
        if (sections->property("currentIndex").toInt() != row) {
            return false;
        }
        press(Qt::Key_Return);
        return true;
    };

    // "Live TV": its first row has the mark; Down twice.
    find("settingsButton")->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(toTheSections(Qt::Key_Tab, Qt::NoModifier));
    ASSERT_TRUE(chooseSection(2));
    ASSERT_TRUE(processUntil([&] { return model->selectedSection()->name == "Live TV"; }));
    ASSERT_TRUE(processUntil([&] { return hasTheKeys("splitChannels", "channelsList"); }));
    ASSERT_TRUE(processUntil([&] { return markedChannel() == "Channel 1"; }))
        << markedChannel().toStdString();
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_TRUE(processUntil([&] { return markedChannel() == "Channel 3"; }))
        << markedChannel().toStdString();

    // "Films", then "Live TV" again, by keys.
    ASSERT_TRUE(backToTheSections());
    ASSERT_TRUE(chooseSection(3));
    ASSERT_TRUE(processUntil([&] { return model->selectedSection()->name == "Films"; }));
    ASSERT_TRUE(processUntil([&] {
        std::vector<QQuickItem*> posters;
        collectVisible(find("splitChannels"), "posterFocusFrame", posters);
        return hasTheKeys("splitChannels", "channelsList") && posters.size() == 1;
    }));
    ASSERT_TRUE(backToTheSections());
    ASSERT_TRUE(chooseSection(2));
    ASSERT_TRUE(processUntil([&] { return model->selectedSection()->name == "Live TV"; }));
    ASSERT_TRUE(processUntil([&] { return hasTheKeys("splitChannels", "channelsList"); }));
    EXPECT_TRUE(processUntil([&] { return markedChannel() == "Channel 1"; }))
        << markedChannel().toStdString();
    EXPECT_EQ(channelsList()->property("currentIndex").toInt(), 0);
    press(Qt::Key_Down);
    EXPECT_TRUE(processUntil([&] { return markedChannel() == "Channel 2"; }))
        << markedChannel().toStdString();

    // Scrolled down, then another section chosen with the mouse: it opens at its top.
    press(Qt::Key_End);
    ASSERT_TRUE(processUntil([&] { return markedChannel() == "Channel 30"; }))
        << markedChannel().toStdString();
    clickSection(4);
    ASSERT_TRUE(processUntil([&] { return model->selectedSection()->name == "Sport"; }));
    auto* list = channelsList();
    ASSERT_TRUE(processUntil([&] { return list->property("count").toInt() == 12; }));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(list->property("contentY").toReal(),
                     list->property("originY").toReal() - list->property("topMargin").toReal())
        << "the list opens at its top";
    EXPECT_EQ(list->property("currentIndex").toInt(), 0);
}

// The keys stay in the column they were in when the window is narrowed or widened under them: the
// columns move between the two arrangements.
TEST_F(PlaylistSplitViewTest, TheKeysStayInTheirColumnWhenTheWindowIsResized) {
    auto* window = app->window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const auto hasTheKeys = [&](const char* screen, const char* list) {
        auto* column = find(screen);
        auto* found = column ? findIn(column, list) : nullptr;
        return found && found->hasActiveFocus();
    };
    resize(1100);
    ASSERT_TRUE(processUntil([&] { return settled() && shows("playlistsView"); }));
    find("settingsButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_TRUE(hasTheKeys("playlistsView", "playlistList"));
    for (const int width : {480, 1100, 480}) {
        SCOPED_TRACE(width);
        resize(width);
        EXPECT_TRUE(processUntil([&] { return settled() && hasTheKeys("playlistsView", "playlistList"); }));
    }
    // A section opened: narrow, its channels are the column shown; wide again, they keep the keys.
    resize(1100);
    ASSERT_TRUE(processUntil([&] { return settled() && hasTheKeys("playlistsView", "playlistList"); }));
    ASSERT_TRUE(sidebar->select(row("Open")));
    clickSection(1);
    ASSERT_TRUE(processUntil([&] { return model->hasSelectedSection() && shows("splitChannels"); }));
    findIn(find("splitChannels"), "channelsList")->forceActiveFocus(Qt::TabFocusReason);
    for (const int width : {480, 1100}) {
        SCOPED_TRACE(width);
        resize(width);
        EXPECT_TRUE(processUntil([&] { return settled() && hasTheKeys("splitChannels", "channelsList"); }));
    }
    // Keys elsewhere (the tab bar) stay there.
    auto* tab = find("homeTab_Recents");
    tab->forceActiveFocus(Qt::TabFocusReason);
    resize(480);
    ASSERT_TRUE(processUntil([&] { return settled(); }));
    EXPECT_TRUE(tab->hasActiveFocus());
}

// Every stop of the Tab chain shows that it has the keys, in each tab and on a narrow window: a
// frame on buttons and rows, the caret and underline of a text field. Tab and Shift+Tab each go once
// round the whole chain and back to where they started: no stop keeps the keys, none is passed over.
TEST_F(PlaylistSplitViewTest, EveryTabStopShowsItsMark) {
    auto* window = app->window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const auto name = [](QQuickItem* item) {
        return item->objectName().isEmpty() ? std::string(item->metaObject()->className())
                                            : item->objectName().toStdString();
    };
    // The stops that show no mark, going round the chain either way; "… trapped …" or "… short …"
    // when a walk does not come back to its start after every stop.
    const auto unmarked = [&] {
        std::vector<std::string> found;
        const auto check = [&](QQuickItem* item) {
            if (!item->inherits("QQuickTextInput") && !item->inherits("QQuickTextEdit") &&
                testsupport::shownFramesIn(item).empty()) {
                found.push_back(name(item));
            }
        };
        // The walk starts at the first stop after the keys' place, which may be no stop itself.
        QTest::keyClick(window, Qt::Key_Tab);
        auto* start = window->activeFocusItem();
        if (!start) {
            return std::vector<std::string>{"no keys"};
        }
        check(start);
        const auto stops = testsupport::tabStopsIn(window->contentItem()).size();
        std::vector<std::vector<QQuickItem*>> ways;
        for (const bool backwards : {false, true}) {
            const auto walk = testsupport::TabWalk::of(*window, backwards, int(stops) + 5, check);
            const std::string way = backwards ? "Shift+Tab" : "Tab";
            if (!walk.cameBack) {
                found.push_back(way + " trapped after " + std::to_string(walk.stops.size()) + " stops, at " +
                                (walk.stops.empty() ? std::string("the start") : name(walk.stops.back())));
            } else if (walk.stops.size() + 1 < stops) {
                found.push_back(way + " short: back after " + std::to_string(walk.stops.size() + 1) + " of " +
                                std::to_string(stops) + " stops");
            }
            ways.push_back(walk.stops);
        }
        std::reverse(ways[1].begin(), ways[1].end());
        if (ways[0] != ways[1]) {
            found.emplace_back("Shift+Tab does not retrace Tab");
        }
        return found;
    };
    resize(1100);
    ASSERT_TRUE(sidebar->select(row("Open")));
    clickSection(0);
    ASSERT_TRUE(processUntil([&] { return shows("liveRow") && find("channelsGuideButton"); }));
    find("settingsButton")->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_EQ(unmarked(), std::vector<std::string>{}) << "the playlists tab, wide";
    for (const char* tab : {"Favourites", "Recents", "Search"}) {
        SCOPED_TRACE(tab);
        QTest::keyClick(window, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_TRUE(processUntil([&] { return window->activeFocusItem() != nullptr; }));
        EXPECT_EQ(unmarked(), std::vector<std::string>{});
    }
    QTest::keyClick(window, Qt::Key_1, Qt::ControlModifier);
    resize(480);
    ASSERT_TRUE(processUntil([&] { return settled() && shows("splitChannels"); }));
    EXPECT_EQ(unmarked(), std::vector<std::string>{}) << "the playlists tab, narrow";
}

// A list clicked with the mouse takes the keys, its mark hidden until a key is used: the next arrow
// moves in the list clicked, the playlists or a playlist's sections (a section clicked leaves the
// keys there, as its channels open beside).
TEST_F(PlaylistSplitViewTest, AListClickedTakesTheKeysForTheNextArrow) {
    auto* window = app->window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    resize(1100);
    auto* playlists = find("playlistList");
    const auto rowNamed = [&](const char* name) {
        const auto& rows = sidebar->playlists()->playlists();
        return int(std::find_if(rows.begin(), rows.end(), [&](const Playlist& p) { return p.name == name; }) -
                   rows.begin());
    };
    // The keys on "+" first, by the keyboard, which shows the mark there.
    find("settingsButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(window->activeFocusItem(), find("addPlaylistMenuButton"));
    ASSERT_EQ(testsupport::shownFramesIn(window->contentItem()).size(), 1u);

    // "Open" clicked: the playlists have the keys, unmarked; Down moves among them.
    const int open = rowNamed("Open");
    QQuickItem* openRow = nullptr;
    ASSERT_TRUE(processUntil([&] { return (openRow = find("playlistRow_Open")) && openRow->isVisible(); }));
    clickAt(openRow);
    ASSERT_TRUE(processUntil([&] { return model->hasSelectedPlaylist() && shows("sectionRow_1"); }));
    EXPECT_TRUE(playlists->hasActiveFocus())
        << "the keys are on " << window->activeFocusItem()->objectName().toStdString();
    EXPECT_TRUE(testsupport::shownFramesIn(window->contentItem()).empty());
    QTest::keyClick(window, open == 0 ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_NE(playlists->property("currentIndex").toInt(), open);
    EXPECT_EQ(model->selectedPlaylist()->name, "Open");

    // The first section clicked: its channels open beside, the sections keep the keys.
    auto* sections = find("sectionsList");
    clickSection(0);
    ASSERT_TRUE(processUntil([&] { return shows("splitChannels") && model->selectedSection(); }));
    EXPECT_EQ(model->selectedSection()->name, "News");
    EXPECT_TRUE(sections->hasActiveFocus())
        << "the keys are on " << window->activeFocusItem()->objectName().toStdString();
    EXPECT_TRUE(testsupport::shownFramesIn(window->contentItem()).empty());
    const int playlistRow = playlists->property("currentIndex").toInt();
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(sections->property("currentIndex").toInt(), 1);
    EXPECT_EQ(playlists->property("currentIndex").toInt(), playlistRow);
    const auto marks = testsupport::shownFramesIn(window->contentItem());
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_TRUE(find("sectionRow_1")->isAncestorOf(marks.front()));
    EXPECT_EQ(model->selectedSection()->name, "News") << "an arrow moves, Return picks";
}

} // namespace
