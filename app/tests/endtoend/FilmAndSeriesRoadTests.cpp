// Films and series as a user meets them: a film's and a series' posters open their screens with
// the backend's information, credits and episodes, and an episode played, moved on and closed
// resumes where it was closed when it is played again.
#include "EndToEndApp.hpp"
#include "LoopbackWorld.hpp"
#include "PlayerScreen.hpp"
#include "PlaylistsScreen.hpp"
#include "WindowDriver.hpp"
#include "app/Models/Channel.hpp"
#include "app/Views/Player/PlayerControlViewModel.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "app/tests/support/BuildPaths.hpp"
#include "backend/ISO8601DateCoding.hpp"
#include "platform/media/StreamPlayerView.hpp"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

using endtoend::EndToEndApp;
using endtoend::LoopbackWorld;
using endtoend::PlayerScreen;
using endtoend::PlaylistsScreen;
using endtoend::WindowDriver;
using nlohmann::json;

// The backend's answers for the film Copper Meridian and the series Hollow Tide, whose pictures the same
// server gives.
struct FilmAndSeriesAnswers {
    std::string pictures;

    json film() const {
        return {{"id", 4101},
                {"imdbId", "tt0000000"},
                {"originalTitle", "Copper Meridian"},
                {"overview", "A crew of patient safecrackers plans one last job in a harbour city."},
                {"popularity", 41.5},
                {"runtime", 170},
                {"status", "Released"},
                {"title", "Copper Meridian"},
                {"genres", {"Action", "Crime"}},
                {"voteAverage", 7.9},
                {"voteCount", 6000},
                {"imageUrls", {pictures + "meridian-still.png"}},
                {"backdropUrls", {pictures + "meridian-backdrop.png"}}};
    }
    json filmCredits() const {
        return {{"cast",
                 {{{"id", 31},
                   {"name", "Maren Castell"},
                   {"character", "Ruth Calloway"},
                   {"imageUrl", pictures + "castell.png"}}}},
                {"crew", {{{"id", 32}, {"name", "Corwin Ashby"}, {"job", "Director"}}}}};
    }
    json series() const {
        return {{"id", 8802},
                {"originCountries", {"DE"}},
                {"originalName", "Hollow Tide"},
                {"overview", "Three families find letters that nobody admits to having written."},
                {"numberOfSeasons", 1},
                {"name", "Hollow Tide"},
                {"genres", {"Drama", "Mystery"}},
                {"voteAverage", 8.4},
                {"voteCount", 5000},
                {"backdropUrls", {pictures + "tide-backdrop.png"}},
                {"firstAirDate",
                 TVKAPI::ISO8601DateCoding::format(TVKAPI::Date(std::chrono::seconds(1512086400)))},
                {"originalLanguage", "de"}};
    }
    json seriesCredits() const {
        return {{"cast", {{{"id", 1}, {"name", "Pell Oakhurst"}, {"character", "Tam Whitlock"}}}},
                {"crew", json::array()}};
    }
    json season() const {
        return {{"id", 7},
                {"name", "Season 1"},
                {"seasonNumber", 1},
                {"posterUrl", pictures + "tide-season.png"},
                {"episodes",
                 {{{"id", 1},
                   {"name", "Letters"},
                   {"overview", "A rowing boat drifts in."},
                   {"episodeNumber", 1},
                   {"stillUrl", pictures + "letters.png"},
                   {"voteAverage", 8.0},
                   {"voteCount", 100}},
                  {{"id", 2},
                   {"name", "Lanterns"},
                   {"overview", "Ada searches the boathouse."},
                   {"episodeNumber", 2},
                   {"stillUrl", pictures + "lanterns.png"},
                   {"voteAverage", 7.9},
                   {"voteCount", 90}}}}};
    }
    json poster(const char* file) const { return {{"posterUrl", pictures + file}}; }
};

class FilmAndSeriesRoad : public ::testing::Test {
protected:
    void SetUp() override {
        answers.pictures = world.url("/pictures/");
        // Forty seconds of test pattern stand for the film and both episodes, each at its own address.
        world.servePlaylist(
            "/playlists/home.m3u",
            "#EXTM3U\n"
            "#EXTINF:-1 group-title=\"Cinema\",Copper Meridian\n" +
                media("meridian.mkv") + "#EXTINF:-1 group-title=\"Series\",Hollow Tide S01 E01\n" +
                media("tide-s01e01.mkv") + "#EXTINF:-1 group-title=\"Series\",Hollow Tide S01 E02\n" +
                media("tide-s01e02.mkv"));
        world.answerBackend("/api/programme/channels", "[]");
        world.answerBackend("/api/movie", answers.film().dump());
        world.answerBackend("/api/movie/credits/4101", answers.filmCredits().dump());
        world.answerBackend("/api/movie/poster", answers.poster("meridian.png").dump());
        world.answerBackend("/api/tvshow", answers.series().dump());
        world.answerBackend("/api/tvshow/credits/8802", answers.seriesCredits().dump());
        world.answerBackend("/api/tvshow/8802", answers.season().dump());
        world.answerBackend("/api/tvshow/poster", answers.poster("tide.png").dump());
        const std::pair<const char*, unsigned> pictures[] = {
            {"meridian.png", 0xb71c1c},       {"tide.png", 0x263238},
            {"meridian-still.png", 0xef6c00}, {"meridian-backdrop.png", 0x4e342e},
            {"tide-backdrop.png", 0x37474f},  {"tide-season.png", 0x455a64},
            {"castell.png", 0x8d6e63},        {"letters.png", 0x00695c},
            {"lanterns.png", 0x283593}};
        for (const auto& [file, colour] : pictures) {
            world.servePicture(std::string("/pictures/") + file, colour);
        }
        e2e = std::make_unique<EndToEndApp>(world);
        ASSERT_TRUE(e2e->started());
    }

    // A copy of the long fixture of its own; its address and a line break.
    std::string media(const QString& file) {
        const auto path = mediaFolder.filePath(file);
        EXPECT_TRUE(QFile::copy(testsupport::longPatternMedia(), path));
        return QUrl::fromLocalFile(path).toString().toStdString() + "\n";
    }
    // The poster of that channel in the channel column.
    QQuickItem* poster(const QString& name) const {
        QQuickItem* found = nullptr;
        WindowDriver::waitUntil([&] {
            for (auto* cell : e2e->driver().findAll(QStringLiteral("posterCell"))) {
                if (cell->parentItem()->property("channel").value<Channel>().name == name) {
                    found = cell;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    PlayerControlViewModel* controls() const {
        auto* view = PlayerScreen(e2e->driver()).view();
        return view ? view->findChild<PlayerControlViewModel*>() : nullptr;
    }
    // A control of the player, brought back with a tap on the picture when the controls have hidden.
    bool clickControl(const QString& name) {
        PlayerScreen player(e2e->driver());
        if (player.model() && player.model()->shouldHideControls() && !e2e->driver().click(player.video())) {
            return false;
        }
        return e2e->driver().click(WindowDriver::findIn(player.view(), name));
    }
    // The position stored with the first episode's recent entry.
    std::optional<double> storedPosition() {
        return e2e->read([](platform::sql::Database& database) {
            return database.fetchOne<double>("SELECT r.Position FROM DbRecent r JOIN DbChannel c"
                                             " ON r.EntityUrn = 'Urn:Channel:Guid:' || c.Id"
                                             " WHERE c.NameRaw = 'Hollow Tide S01 E01'");
        });
    }

    QTemporaryDir mediaFolder;
    LoopbackWorld world;
    FilmAndSeriesAnswers answers;
    std::unique_ptr<EndToEndApp> e2e;
};

TEST_F(FilmAndSeriesRoad, FilmAndSeriesShowTheBackendsInformationAndAnEpisodeResumes) {
    auto& window = e2e->driver();
    PlaylistsScreen playlists(window);
    ASSERT_TRUE(playlists.addByAddress(QStringLiteral("Home"),
                                       QString::fromStdString(world.url("/playlists/home.m3u"))));
    ASSERT_TRUE(playlists.waitForStatusLine(QStringLiteral("Home"), QStringLiteral("3 channels")));
    ASSERT_TRUE(playlists.open(QStringLiteral("Home")));

    // The film's screen from its poster: the backend's information and credits.
    ASSERT_TRUE(window.clickTextIn(QStringLiteral("splitSections"), QStringLiteral("Cinema")));
    ASSERT_TRUE(window.click(poster(QStringLiteral("Copper Meridian"))));
    auto* film = window.waitFor(QStringLiteral("vodChannelDetailView"));
    ASSERT_NE(film, nullptr);
    ASSERT_NE(window.waitForTextIn(QStringLiteral("vodChannelDetailView"), QStringLiteral("Copper Meridian")),
              nullptr);
    EXPECT_NE(window.waitForTextIn(
                  QStringLiteral("vodChannelDetailView"),
                  QStringLiteral("A crew of patient safecrackers plans one last job in a harbour city.")),
              nullptr);
    EXPECT_NE(
        window.waitForTextIn(QStringLiteral("vodChannelDetailView"), QStringLiteral("GENRES: ACTION, CRIME")),
        nullptr);
    EXPECT_NE(window.waitForTextIn(QStringLiteral("vodChannelDetailView"), QStringLiteral("Maren Castell")),
              nullptr);
    EXPECT_NE(window.waitForTextIn(QStringLiteral("vodChannelDetailView"), QStringLiteral("Ruth Calloway")),
              nullptr);
    EXPECT_NE(WindowDriver::findIn(film, QStringLiteral("imdbButton")), nullptr);
    EXPECT_EQ(nlohmann::json::parse(world.requestsTo("/api/movie").front().body),
              (json{{"name", "Copper Meridian"}}));
    window.savePicture(QStringLiteral("road-film-and-series-film"), e2e->root());
    // The screen takes the keys once it shows: the first Tab reaches its play button, Return plays.
    ASSERT_TRUE(window.activate());
    window.key(Qt::Key_Tab);
    ASSERT_EQ(window.window().activeFocusItem(), WindowDriver::findIn(film, QStringLiteral("playButton")));
    window.key(Qt::Key_Return);
    PlayerScreen player(window);
    ASSERT_TRUE(player.waitForFrames(3)) << player.describe();
    EXPECT_EQ(player.channelName(), QStringLiteral("Copper Meridian"));
    ASSERT_TRUE(player.close());
    ASSERT_TRUE(window.click(WindowDriver::findIn(film, QStringLiteral("backButton"))));
    ASSERT_TRUE(window.waitForGone(QStringLiteral("vodChannelDetailView")));

    // The series' screen: its information and the season's episodes named by the backend.
    ASSERT_TRUE(window.clickTextIn(QStringLiteral("splitSections"), QStringLiteral("Series")));
    ASSERT_TRUE(window.click(poster(QStringLiteral("Hollow Tide"))));
    ASSERT_NE(window.waitFor(QStringLiteral("tvSerieDetailView")), nullptr);
    ASSERT_NE(window.waitForTextIn(QStringLiteral("tvSerieDetailView"), QStringLiteral("Hollow Tide")),
              nullptr);
    EXPECT_NE(window.waitForTextIn(
                  QStringLiteral("tvSerieDetailView"),
                  QStringLiteral("Three families find letters that nobody admits to having written.")),
              nullptr);
    EXPECT_NE(window.waitForTextIn(QStringLiteral("tvSerieDetailView"), QStringLiteral("Pell Oakhurst")),
              nullptr);
    ASSERT_NE(window.waitForTextIn(QStringLiteral("tvSerieDetailView"), QStringLiteral("1. Letters")),
              nullptr);
    EXPECT_NE(window.waitForTextIn(QStringLiteral("tvSerieDetailView"), QStringLiteral("2. Lanterns")),
              nullptr);
    EXPECT_EQ(nlohmann::json::parse(world.requestsTo("/api/tvshow").front().body),
              (json{{"name", "Hollow Tide"}, {"season", "1"}, {"episode", "1"}}));
    window.savePicture(QStringLiteral("road-film-and-series-series"), e2e->root());

    // The first episode plays; moved on by two jumps and closed, it keeps the position reached.
    ASSERT_TRUE(window.clickTextIn(QStringLiteral("tvSerieDetailView"), QStringLiteral("1. Letters")));
    ASSERT_TRUE(player.waitForFrames(3)) << player.describe();
    EXPECT_EQ(player.channelName(), QStringLiteral("Hollow Tide"));
    // Jumps once the scrubber shows and the time runs (before, the player takes no seek); the second
    // once playback goes on after the first, since a jump counts from the player's time.
    ASSERT_TRUE(WindowDriver::waitUntil(
        [&] { return controls() && controls()->showsScrubber() && controls()->ticks() >= 500; }));
    EXPECT_NE(WindowDriver::findIn(player.view(), QStringLiteral("scrubberGroup")), nullptr);
    ASSERT_TRUE(clickControl(QStringLiteral("forwardButton")));
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return controls()->ticks() >= 10500; })) << controls()->ticks();
    ASSERT_TRUE(clickControl(QStringLiteral("forwardButton")));
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return controls()->ticks() >= 20000; })) << controls()->ticks();
    ASSERT_TRUE(player.close());
    ASSERT_TRUE(WindowDriver::waitUntil([&] { return storedPosition().value_or(0) >= 20; }));
    const double stored = *storedPosition();

    // Played again, it starts where it was closed, at a key frame up to 10 s before it: the first
    // time it reports past its first 5 s is there, not a time counted up from 0, however slowly a
    // loaded machine plays.
    ASSERT_TRUE(window.clickTextIn(QStringLiteral("tvSerieDetailView"), QStringLiteral("1. Letters")));
    ASSERT_TRUE(player.waitForFrames(1));
    qint64 firstPastStart = 0;
    ASSERT_TRUE(WindowDriver::waitUntil([&] {
        firstPastStart = controls() ? controls()->ticks() : 0;
        return firstPastStart > 5000;
    })) << "stored "
        << stored << " s, at " << firstPastStart << " ms";
    EXPECT_GE(firstPastStart, (stored - 10) * 1000) << "played from the start instead of resuming";
    window.savePicture(QStringLiteral("road-film-and-series-resumed"), e2e->root());
    ASSERT_TRUE(player.close());
    EXPECT_TRUE(e2e->platform().crashReporter->captured().empty());
}

} // namespace
