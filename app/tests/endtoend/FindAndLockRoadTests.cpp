// Finding a channel again and guarding one: a channel marked as a favourite is listed in
// Favourites, played and closed it is listed in Recents, and Search finds it by name; a section
// locked through its context menu keeps its channel behind the device owner's authentication when
// Search plays it: refused, the "Locked content" alert shows; granted, the channel plays.
#include "EndToEndApp.hpp"
#include "LoopbackWorld.hpp"
#include "PlayerScreen.hpp"
#include "PlaylistsScreen.hpp"
#include "WindowDriver.hpp"

#include <QDateTime>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>

namespace {

using endtoend::EndToEndApp;
using endtoend::LoopbackWorld;
using endtoend::PlayerScreen;
using endtoend::PlaylistsScreen;
using endtoend::WindowDriver;

class FindAndLockRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const auto entry = [&](const char* attributes, const char* name, const char* stream) {
            return std::string("#EXTINF:-1 ") + attributes + "," + name + "\n" + world.url(stream) + "\n";
        };
        world.servePlaylist(
            "/playlists/home.m3u",
            "#EXTM3U\n" + entry("tvg-id=\"news.one\" group-title=\"News\"", "News One", "/live/news-one") +
                entry("tvg-id=\"sport.one\" group-title=\"News\"", "Sport One", "/live/sport-one") +
                entry("tvg-id=\"night.owl\" group-title=\"Late Night\"", "Night Owl", "/live/night-owl"));
        world.serveStream("/live/news-one");
        world.serveStream("/live/night-owl");
        world.answerBackend("/api/programme/channels", "[]");
        e2e = std::make_unique<EndToEndApp>(world);
        ASSERT_TRUE(e2e->started());
    }

    // The row (its delegate) that shows this text inside the visible item of that name.
    QQuickItem* rowOf(const QString& scope, const QString& text, const QString& rowName) const {
        QQuickItem* found = nullptr;
        WindowDriver::waitUntil([&] {
            for (auto* row : e2e->driver().findAll(rowName)) {
                auto* list = e2e->driver().find(scope);
                if (list && list->isAncestorOf(row) && WindowDriver::findTextIn(row, text)) {
                    found = row;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    bool showsText(const QString& scope, const QString& text) const {
        auto* shown = e2e->driver().find(scope);
        return shown && WindowDriver::findTextIn(shown, text);
    }

    LoopbackWorld world;
    std::unique_ptr<EndToEndApp> e2e;
};

TEST_F(FindAndLockRoad, FavouritesRecentsAndSearchFindTheChannelAndALockedSectionAsksFirst) {
    auto& window = e2e->driver();
    auto& authenticator = *e2e->platform().authenticator;
    PlaylistsScreen playlists(window);
    ASSERT_TRUE(playlists.addByAddress(QStringLiteral("Home"),
                                       QString::fromStdString(world.url("/playlists/home.m3u"))));
    ASSERT_TRUE(playlists.waitForStatusLine(QStringLiteral("Home"), QStringLiteral("3 channels")));
    ASSERT_TRUE(playlists.open(QStringLiteral("Home")));

    // The Late Night section locked from its context menu; the owner is asked, and says yes.
    auto* lateNight = window.waitForTextIn(QStringLiteral("splitSections"), QStringLiteral("Late Night"));
    ASSERT_TRUE(window.click(lateNight, Qt::RightButton));
    ASSERT_TRUE(window.click(QStringLiteral("sectionLockAction")));
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return authenticator.prompts() == 1; }));
    ASSERT_NE(window.waitFor(QStringLiteral("sectionLockSymbol")), nullptr) << "the row shows its lock";
    const auto lockedAt = QDateTime::currentDateTime();

    // News One marked as a favourite from its row's context menu.
    ASSERT_TRUE(window.clickTextIn(QStringLiteral("splitSections"), QStringLiteral("News")));
    auto* newsOne =
        rowOf(QStringLiteral("splitChannels"), QStringLiteral("News One"), QStringLiteral("liveRow"));
    ASSERT_TRUE(window.click(newsOne, Qt::RightButton));
    ASSERT_TRUE(window.clickText(QStringLiteral("Add to favourites")));

    // Favourites lists it, and only it.
    ASSERT_TRUE(window.click(QStringLiteral("homeTab_Favourites")));
    ASSERT_NE(window.waitForTextIn(QStringLiteral("favouriteChannelsView"), QStringLiteral("News One")),
              nullptr);
    EXPECT_FALSE(showsText(QStringLiteral("favouriteChannelsView"), QStringLiteral("Sport One")));
    window.savePicture(QStringLiteral("road-find-and-lock-favourites"), e2e->root());

    // Played from there and closed, Recents lists it.
    ASSERT_TRUE(window.clickTextIn(QStringLiteral("favouriteChannelsView"), QStringLiteral("News One")));
    PlayerScreen player(window);
    ASSERT_TRUE(player.waitForFrames(3)) << player.describe();
    EXPECT_EQ(player.channelName(), QStringLiteral("News One"));
    ASSERT_TRUE(player.close());
    ASSERT_TRUE(window.click(QStringLiteral("homeTab_Recents")));
    ASSERT_NE(window.waitForTextIn(QStringLiteral("recentChannelsView"), QStringLiteral("News One")),
              nullptr);
    EXPECT_FALSE(showsText(QStringLiteral("recentChannelsView"), QStringLiteral("Sport One")));

    // Search finds it by a part of its name, typed into the tab's field.
    ASSERT_TRUE(window.click(QStringLiteral("homeTab_Search")));
    auto* searchField = WindowDriver::findIn(window.waitFor(QStringLiteral("searchChannelsView")),
                                             QStringLiteral("tabSearch"));
    ASSERT_TRUE(window.type(searchField, QStringLiteral("news")));
    ASSERT_NE(window.waitForTextIn(QStringLiteral("searchChannelsView"), QStringLiteral("News One")),
              nullptr);
    EXPECT_TRUE(WindowDriver::waitUntil(
        [&] { return !showsText(QStringLiteral("searchChannelsView"), QStringLiteral("Sport One")); }));
    window.savePicture(QStringLiteral("road-find-and-lock-search"), e2e->root());

    // The locked section's channel, found by Search. Once the grace of the lock's own
    // authentication has passed, playing it asks the owner again.
    ASSERT_TRUE(window.type(searchField, QStringLiteral("owl")));
    ASSERT_NE(window.waitForTextIn(QStringLiteral("searchChannelsView"), QStringLiteral("Night Owl")),
              nullptr);
    ASSERT_TRUE(WindowDriver::waitUntil([&] {
        return lockedAt.msecsTo(QDateTime::currentDateTime()) >
               e2e->app().authStore()->toleranceInSeconds() * 1000 + 500;
    }));
    // Refused: the alert, and no player.
    authenticator.queueEvaluation({false, std::nullopt});
    ASSERT_TRUE(window.clickTextIn(QStringLiteral("searchChannelsView"), QStringLiteral("Night Owl")));
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return authenticator.prompts() == 2; }));
    ASSERT_NE(window.waitForText(QStringLiteral("Locked content")), nullptr);
    EXPECT_FALSE(player.isShown());
    window.savePicture(QStringLiteral("road-find-and-lock-refused"), e2e->root());
    ASSERT_TRUE(window.click(QStringLiteral("alertAccept")));
    ASSERT_TRUE(window.waitForGone(QStringLiteral("alertAccept")));
    // Granted: it plays.
    ASSERT_TRUE(window.clickTextIn(QStringLiteral("searchChannelsView"), QStringLiteral("Night Owl")));
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return authenticator.prompts() == 3; }));
    ASSERT_TRUE(player.waitForFrames(3)) << player.describe();
    EXPECT_EQ(player.channelName(), QStringLiteral("Night Owl"));
    EXPECT_FALSE(world.requestsTo("/live/night-owl").empty());
    window.savePicture(QStringLiteral("road-find-and-lock-granted"), e2e->root());
    ASSERT_TRUE(player.close());
    EXPECT_TRUE(e2e->platform().crashReporter->captured().empty());
}

} // namespace
