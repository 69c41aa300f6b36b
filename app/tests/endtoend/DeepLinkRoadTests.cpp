// A link from a later start of the program: the later start hands it to the running app over the
// instance socket and ends; the running app closes what was presented and plays the channel.
#include "EndToEndApp.hpp"
#include "LoopbackWorld.hpp"
#include "PlayerScreen.hpp"
#include "PlaylistsScreen.hpp"
#include "WindowDriver.hpp"

#include <QDir>
#include <QQuickItem>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using endtoend::EndToEndApp;
using endtoend::LoopbackWorld;
using endtoend::PlayerScreen;
using endtoend::PlaylistsScreen;
using endtoend::WindowDriver;

// Each test starts with the Home playlist added and processed to its two channels, so the channel
// rows exist in the database before any link arrives.
class DeepLinkRoad : public ::testing::Test {
protected:
    void SetUp() override {
        world.servePlaylist("/playlists/home.m3u",
                            "#EXTM3U\n"
                            "#EXTINF:-1 tvg-id=\"news1\" group-title=\"News\",News One\n" +
                                world.url("/live/news-one") +
                                "\n"
                                "#EXTINF:-1 tvg-id=\"kids1\" group-title=\"Kids\",Cartoon Club\n" +
                                world.url("/live/cartoon-club") + "\n");
        // Only Cartoon Club's stream is served, the channel the first test links to.
        world.serveStream("/live/cartoon-club");
        world.answerBackend("/api/programme/channels", "[]");
        e2e = std::make_unique<EndToEndApp>(world);
        ASSERT_TRUE(e2e->started());

        PlaylistsScreen playlists(e2e->driver());
        ASSERT_TRUE(playlists.addByAddress(QStringLiteral("Home"),
                                           QString::fromStdString(world.url("/playlists/home.m3u"))));
        ASSERT_TRUE(playlists.waitForStatusLine(QStringLiteral("Home"), QStringLiteral("2 channels")));
    }

    // Looks up the channel's stored Id by name on the database pool. It returns empty when no row
    // matches, which the test asserts against; if names repeat, the first row returned is taken.
    std::string channelId(const std::string& name) {
        const auto ids = e2e->read([&](platform::sql::Database& database) {
            return database.fetchAll<std::string>("SELECT Id FROM DbChannel WHERE Name = ?",
                                                  platform::sql::Arguments{platform::sql::Value(name)});
        });
        return ids.empty() ? std::string() : ids.front();
    }

    LoopbackWorld world;
    std::unique_ptr<EndToEndApp> e2e;
};

TEST_F(DeepLinkRoad, ALinkFromALaterStartPlaysTheChannelInTheRunningApp) {
    auto& window = e2e->driver();
    const auto id = channelId("Cartoon Club");
    ASSERT_FALSE(id.empty());

    // The user is in the settings when the link comes.
    ASSERT_TRUE(window.click(QStringLiteral("settingsButton")));
    // Waiting for the menu list makes sure the settings sheet is open before the link comes, so
    // its closing can be checked afterwards.
    ASSERT_NE(window.waitFor(QStringLiteral("menuList")), nullptr);

    // The link carries the stored Id. startAgain gives the later start the same runtime folder, so
    // it finds the running app's socket.
    const auto later = e2e->startAgain({QString::fromStdString("taloven://play?channelId=" + id)});
    ASSERT_TRUE(later.ended);
    EXPECT_EQ(later.exitCode, 0) << later.standardError.toStdString();
    // startAgain puts the later start's data folder under later-start/data; no app folder there
    // means it handed the link over and ended without starting up.
    EXPECT_FALSE(QDir(e2e->root() + QStringLiteral("/later-start/data/taloven")).exists())
        << "the later start handed over without starting up";

    // The settings close and the player plays the linked channel from the world.
    PlayerScreen player(window);
    ASSERT_TRUE(player.waitForFrames(3)) << player.describe();
    EXPECT_EQ(player.channelName(), QStringLiteral("Cartoon Club"));
    EXPECT_TRUE(WindowDriver::waitUntil([&] { return player.showsPicture(); }))
        << "the window shows the stream";
    EXPECT_FALSE(world.requestsTo("/live/cartoon-club").empty());
    EXPECT_TRUE(window.waitForGone(QStringLiteral("menuList"))) << "the settings sheet closed";
    window.savePicture(QStringLiteral("road-deep-link-player"), e2e->root());

    // Its close button returns to the tabs.
    ASSERT_TRUE(player.close());
    EXPECT_NE(window.waitFor(QStringLiteral("playlistRow_Home")), nullptr);
}

TEST_F(DeepLinkRoad, ALinkToAChannelThatIsNotStoredIsLoggedAndPlaysNothing) {
    // An Id in valid form that no stored channel has; the handover itself still succeeds with exit
    // code 0.
    const auto later =
        e2e->startAgain({QStringLiteral("taloven://play?channelId=0f8fad5b-d9cb-469f-a165-70867728950e")});
    ASSERT_TRUE(later.ended);
    EXPECT_EQ(later.exitCode, 0) << later.standardError.toStdString();
    // The running app looked the channel up and found none.
    const std::string logged =
        "Views/HomeView | handleOpenUrl(url:) | getting channel by id 0F8FAD5B-D9CB-469F-A165-70867728950E";
    // The log is polled because the link reaches the running app over the socket while the event
    // loop runs.
    EXPECT_TRUE(WindowDriver::waitUntil([&] {
        const auto lines = e2e->logLines();
        return std::find(lines.begin(), lines.end(), logged) != lines.end();
    }));
    // Nothing plays and the playlist row stays, so the app stays where it was.
    EXPECT_FALSE(PlayerScreen(e2e->driver()).isShown());
    EXPECT_NE(e2e->driver().find(QStringLiteral("playlistRow_Home")), nullptr);
}

} // namespace
