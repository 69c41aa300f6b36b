// A playlist added by its address through the form, processed to its channel count, opened, one of
// its live channels played from its section and closed: the recent is stored and listed.
#include "EndToEndApp.hpp"
#include "LoopbackWorld.hpp"
#include "PlayerScreen.hpp"
#include "WindowDriver.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"

#include <QQuickItem>
#include <QUuid>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <string>

namespace {

using endtoend::EndToEndApp;
using endtoend::LoopbackWorld;
using endtoend::PlayerScreen;
using endtoend::WindowDriver;
using platform::nowplaying::PlaybackState;

class AddAndPlayRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const auto url = [&](const char* path) {
            return world.url(path);
        };
        world.servePlaylist(
            "/playlists/home.m3u",
            "#EXTM3U\n"
            "#EXTINF:-1 tvg-id=\"news1\" tvg-logo=\"" +
                url("/logos/news1.png") + "\" group-title=\"News\",News One\n" + url("/live/news-one") +
                "\n"
                "#EXTINF:-1 tvg-id=\"news2\" tvg-logo=\"" +
                url("/logos/news2.png") + "\" group-title=\"News\",News Two\n" + url("/live/news-two") +
                "\n"
                "#EXTINF:-1 tvg-id=\"kids1\" group-title=\"Kids\",Cartoon Club\n" +
                url("/live/cartoon-club") + "\n");
        world.serveStream("/live/news-one");
        world.servePicture("/logos/news1.png", 0xcc3333);
        world.servePicture("/logos/news2.png", 0x33cc33);
        // No guide data for these channels yet.
        world.answerBackend("/api/programme/channels", "[]");
        e2e = std::make_unique<EndToEndApp>(world);
        ASSERT_TRUE(e2e->started());
    }

    QString statusLineOf(const QString& playlist) const {
        auto* row = e2e->driver().find(QStringLiteral("playlistRow_") + playlist);
        auto* line = row ? WindowDriver::findIn(row, QStringLiteral("playlistStatusLine")) : nullptr;
        return line ? line->property("text").toString() : QString();
    }

    LoopbackWorld world;
    std::unique_ptr<EndToEndApp> e2e;
};

TEST_F(AddAndPlayRoad, APlaylistAddedByAddressPlaysALiveChannelWhoseCloseSavesItsRecent) {
    auto& window = e2e->driver();

    // Add it through the address form.
    ASSERT_TRUE(window.click(QStringLiteral("addPlaylistMenuButton")));
    ASSERT_TRUE(window.click(QStringLiteral("addViaURL")));
    ASSERT_TRUE(window.type(QStringLiteral("nameField"), QStringLiteral("Home")));
    ASSERT_TRUE(
        window.type(QStringLiteral("urlField"), QString::fromStdString(world.url("/playlists/home.m3u"))));
    ASSERT_TRUE(window.click(QStringLiteral("formDone")));
    ASSERT_TRUE(window.waitForGone(QStringLiteral("urlField"))) << "the form closed";

    // The row reaches its channel count.
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return statusLineOf("Home") == QStringLiteral("3 channels"); }))
        << statusLineOf("Home").toStdString();
    EXPECT_EQ(world.requestsTo("/playlists/home.m3u").size(), 1u);
    // Processed, the playlist's guide is asked for by its channels' names.
    ASSERT_TRUE(world.waitForRequestsTo("/api/programme/channels"));
    const auto guideQuestion = world.requestsTo("/api/programme/channels").front().body;
    for (const char* name : {"\"news1\"", "\"news2\"", "\"kids1\""}) {
        EXPECT_NE(guideQuestion.find(name), std::string::npos) << name << " in " << guideQuestion;
    }

    // Open it, then its News section: the section's live channels show.
    ASSERT_TRUE(window.click(QStringLiteral("playlistRow_Home")));
    ASSERT_TRUE(window.clickTextIn(QStringLiteral("splitSections"), QStringLiteral("News")));
    ASSERT_NE(window.waitForTextIn(QStringLiteral("splitChannels"), QStringLiteral("News Two")), nullptr);
    EXPECT_EQ(WindowDriver::findTextIn(window.find(QStringLiteral("splitChannels")),
                                       QStringLiteral("Cartoon Club")),
              nullptr)
        << "only the News section's channels";
    // The rows' logos came from the world through the image pipeline.
    EXPECT_TRUE(world.waitForRequestsTo("/logos/news1.png"));
    EXPECT_TRUE(world.waitForRequestsTo("/logos/news2.png"));
    e2e->driver().savePicture(QStringLiteral("road-add-and-play-channels"), e2e->root());

    // Play News One: its stream comes from the world and its frames reach the player.
    ASSERT_TRUE(window.clickTextIn(QStringLiteral("splitChannels"), QStringLiteral("News One")));
    PlayerScreen player(window);
    ASSERT_TRUE(player.waitForFrames(3)) << player.describe();
    EXPECT_EQ(player.channelName(), QStringLiteral("News One"));
    EXPECT_TRUE(WindowDriver::waitUntil([&] { return player.showsPicture(); }))
        << "the window shows the stream";
    EXPECT_FALSE(world.requestsTo("/live/news-one").empty());
    const auto channelId = player.model()->channel().id;
    e2e->driver().savePicture(QStringLiteral("road-add-and-play-player"), e2e->root());

    // Now playing: the live channel's title, playing.
    auto* nowPlaying = e2e->platform().nowPlaying;
    ASSERT_TRUE(WindowDriver::waitUntil([&] {
        const auto& info = nowPlaying->nowPlayingInfo();
        return info && info->title == QStringLiteral("News One") &&
               info->playbackState == PlaybackState::playing;
    }));
    EXPECT_TRUE(nowPlaying->nowPlayingInfo()->isLiveStream);

    // Closing with the close button stores the recent: position 0 for a live channel.
    ASSERT_TRUE(player.close());
    const auto urn = "Urn:Channel:Guid:" + channelId.toString(QUuid::WithoutBraces).toLower().toStdString();
    std::vector<std::int64_t> positions;
    ASSERT_TRUE(WindowDriver::waitUntil([&] {
        positions = e2e->read([&](platform::sql::Database& database) {
            return database.fetchAll<std::int64_t>("SELECT Position FROM DbRecent WHERE EntityUrn = ?",
                                                   platform::sql::Arguments{platform::sql::Value(urn)});
        });
        return !positions.empty();
    }));
    EXPECT_EQ(positions, std::vector<std::int64_t>{0});

    // The Recents tab lists it.
    ASSERT_TRUE(window.click(QStringLiteral("homeTab_Recents")));
    const auto shown = window.waitForTextIn(QStringLiteral("recentChannelsView"), QStringLiteral("News One"));
    e2e->driver().savePicture(QStringLiteral("road-add-and-play-recents"), e2e->root());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(WindowDriver::findTextIn(window.find(QStringLiteral("recentChannelsView")),
                                       QStringLiteral("News Two")),
              nullptr);
}

// The player seeks in the stream with range requests: the world answers them as a web server does,
// or the player takes the stream for one it cannot seek in.
TEST(LoopbackWorldStream, ARangeRequestGetsItsPartAsPartialContent) {
    LoopbackWorld world;
    world.serveStream("/live/news-one");
    httplib::Client client("127.0.0.1", world.server().port());

    const auto whole = client.Get("/live/news-one");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    ASSERT_GT(whole->body.size(), 771U);

    const auto part = client.Get("/live/news-one", httplib::Headers{{"Range", "bytes=771-"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 771-" + std::to_string(whole->body.size() - 1) +
                                                           "/" + std::to_string(whole->body.size()));
    EXPECT_EQ(part->body, whole->body.substr(771));
}

} // namespace
