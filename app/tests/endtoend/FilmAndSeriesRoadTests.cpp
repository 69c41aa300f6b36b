// Films and series as a user meets them: a film's and a series' posters open their screens with
// the backend's information, credits and episodes, and an episode played, moved on and closed
// resumes where it was closed when it is played again.
#include "ScratchDriver.hpp"
#include "app/Views/Player/PlayerControlViewModel.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "backend/ISO8601DateCoding.hpp"
#include "database/RecentDao.hpp"
#include "support/RunTask.hpp"
#include "platform/media/StreamPlayerView.hpp"
#include "platform/media/VlcInstance.hpp"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using nlohmann::json;

std::string png(QColor colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The backend's answers for the film Heat and the series Dark, whose pictures the same server gives.
struct FilmAndSeriesAnswers {
    std::string pictures;

    json film() const {
        return {{"id", 949},
                {"imdbId", "tt0113277"},
                {"originalTitle", "Heat"},
                {"overview", "A group of high-end professional thieves start to feel the heat from the LAPD."},
                {"popularity", 41.5},
                {"runtime", 170},
                {"status", "Released"},
                {"title", "Heat"},
                {"genres", {"Action", "Crime"}},
                {"voteAverage", 7.9},
                {"voteCount", 6000},
                {"imageUrls", {pictures + "heat-still.png"}},
                {"backdropUrls", {pictures + "heat-backdrop.png"}}};
    }
    json filmCredits() const {
        return {{"cast", {{{"id", 1158}, {"name", "Al Pacino"}, {"character", "Vincent Hanna"},
                           {"imageUrl", pictures + "pacino.png"}}}},
                {"crew", {{{"id", 638}, {"name", "Michael Mann"}, {"job", "Director"}}}}};
    }
    json series() const {
        return {{"id", 70523},
                {"originCountries", {"DE"}},
                {"originalName", "Dark"},
                {"overview", "A missing child sets four families on a frantic hunt for answers."},
                {"numberOfSeasons", 1},
                {"name", "Dark"},
                {"genres", {"Drama", "Mystery"}},
                {"voteAverage", 8.4},
                {"voteCount", 5000},
                {"backdropUrls", {pictures + "dark-backdrop.png"}},
                {"firstAirDate", TVKAPI::ISO8601DateCoding::format(TVKAPI::Date(std::chrono::seconds(1512086400)))},
                {"originalLanguage", "de"}};
    }
    json seriesCredits() const {
        return {{"cast", {{{"id", 1}, {"name", "Louis Hofmann"}, {"character", "Jonas Kahnwald"}}}},
                {"crew", json::array()}};
    }
    json season() const {
        return {{"id", 7},
                {"name", "Season 1"},
                {"seasonNumber", 1},
                {"posterUrl", pictures + "dark-season.png"},
                {"episodes",
                 {{{"id", 1}, {"name", "Secrets"}, {"overview", "A boy goes missing."}, {"episodeNumber", 1},
                   {"stillUrl", pictures + "secrets.png"}, {"voteAverage", 8.0}, {"voteCount", 100}},
                  {{"id", 2}, {"name", "Lies"}, {"overview", "Ulrich searches the caves."}, {"episodeNumber", 2},
                   {"stillUrl", pictures + "lies.png"}, {"voteAverage", 7.9}, {"voteCount", 90}}}}};
    }
    json poster(const char* file) const { return {{"posterUrl", pictures + file}}; }
};

class FilmAndSeriesRoad : public scratch::App {
protected:
    FilmAndSeriesRoad() {
        vlc = platform::media::VlcInstance::shared({QStringLiteral("--aout=dummy")});
        answers.pictures = server.url("/pictures/");
        // Forty seconds of test pattern stand for the film and both episodes, each at its own address.
        playlistText = "#EXTM3U\n"
                       "#EXTINF:-1 group-title=\"Cinema\",Heat\n" +
                       media("heat.mkv") + "#EXTINF:-1 group-title=\"Series\",Dark S01 E01\n" +
                       media("dark-s01e01.mkv") + "#EXTINF:-1 group-title=\"Series\",Dark S01 E02\n" +
                       media("dark-s01e02.mkv");
        serve("/home.m3u", playlistText, "audio/x-mpegurl");
        serve("/api/movie", answers.film().dump());
        serve("/api/movie/credits/949", answers.filmCredits().dump());
        serve("/api/movie/poster", answers.poster("heat.png").dump());
        serve("/api/tvshow", answers.series().dump());
        serve("/api/tvshow/credits/70523", answers.seriesCredits().dump());
        serve("/api/tvshow/70523", answers.season().dump());
        serve("/api/tvshow/poster", answers.poster("dark.png").dump());
        const std::pair<const char*, QColor> pictures[] = {
            {"heat.png", QColor("#b71c1c")},         {"dark.png", QColor("#263238")},
            {"heat-still.png", QColor("#ef6c00")},   {"heat-backdrop.png", QColor("#4e342e")},
            {"dark-backdrop.png", QColor("#37474f")}, {"dark-season.png", QColor("#455a64")},
            {"pacino.png", QColor("#8d6e63")},       {"secrets.png", QColor("#00695c")},
            {"lies.png", QColor("#283593")}};
        for (const auto& [file, colour] : pictures) {
            serve(std::string("/pictures/") + file, png(colour, {200, 300}), "image/png");
        }
    }
    ~FilmAndSeriesRoad() override {
        app.reset();
        vlc->waitForQueuedJobs();
    }

    // A copy of the long fixture in the test's folder; its address and a line break.
    std::string media(const QString& file) {
        QDir(platform.root()).mkpath(QStringLiteral("media"));
        const auto path = QDir(platform.root()).filePath("media/" + file);
        EXPECT_TRUE(QFile::copy(QStringLiteral(TALOVEN_LONG_MEDIA_FIXTURE), path));
        return QUrl::fromLocalFile(path).toString().toStdString() + "\n";
    }
    QQuickItem* poster(const QString& name) {
        QQuickItem* found = nullptr;
        scratch::waitUntil([&] {
            for (auto* cell : all("posterCell")) {
                if (scratch::shown(cell) && cell->parentItem()->property("channel").value<Channel>().name == name) {
                    found = cell;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    void serve(const std::string& path, std::string body, std::string type = "application/json") {
        server.route(path, [body = std::move(body), type = std::move(type)](const httplib::Request&,
                                                                             httplib::Response& response) {
            response.set_content(body, type.c_str());
        });
    }

    void addPlaylist(const QString& name, const QString& address) {
        click(waitFor("addPlaylistMenuButton"));
        click(waitFor("addViaURL"));
        ASSERT_NE(waitForPopup("addByURLSheet"), nullptr);
        typeInto(waitFor("nameField"), name);
        typeInto(waitFor("urlField"), address);
        click(waitFor("formDone"));
        ASSERT_TRUE(scratch::waitUntil([&] { return !popupOpen("addByURLSheet"); }));
        QQuickItem* row = nullptr;
        ASSERT_TRUE(scratch::waitUntil([&] {
            row = visible("playlistRow_" + name);
            return row && row->property("isSelectable").toBool();
        }));
        click(row);
    }
    void openSection(int row) { click(waitFor("sectionRow_" + QString::number(row))); }

    QQuickItem* player() const { return visible("playerView"); }
    PlayerViewModel* playerModel() const {
        auto* view = player();
        return view ? view->findChild<PlayerViewModel*>() : nullptr;
    }
    PlayerControlViewModel* controls() const {
        auto* view = player();
        return view ? view->findChild<PlayerControlViewModel*>() : nullptr;
    }
    platform::media::StreamPlayerView* video() const {
        auto* view = player();
        return view ? view->findChild<platform::media::StreamPlayerView*>() : nullptr;
    }
    // The controls over the video, brought back with a tap when they have hidden.
    QQuickItem* control(const QString& name) {
        if (playerModel() && playerModel()->shouldHideControls()) {
            click(video());
        }
        return waitFor(name, player());
    }
    std::optional<double> storedPosition() const {
        return testsupport::runTask(app->database()->read([](platform::sql::Database& connection) {
            return connection.fetchOne<double>("SELECT Position FROM DbRecent");
        }));
    }

    std::shared_ptr<platform::media::VlcInstance> vlc;
    FilmAndSeriesAnswers answers;
    std::string playlistText;
};

TEST_F(FilmAndSeriesRoad, FilmAndSeriesShowTheBackendsInformationAndAnEpisodeResumes) {
    show();
    addPlaylist("Home", QString::fromStdString(server.url("/home.m3u")));

    // The film's screen from its poster.
    openSection(0);
    click(poster("Heat"));
    auto* film = waitFor("vodChannelDetailView");
    ASSERT_NE(film, nullptr);
    ASSERT_NE(waitForText("detailTitle", "Heat", film), nullptr);
    EXPECT_NE(waitForText("overview",
                          "A group of high-end professional thieves start to feel the heat from the LAPD.", film),
              nullptr);
    EXPECT_NE(waitForText("firstLine", "Al Pacino", film), nullptr);
    EXPECT_NE(waitFor("imdbButton", film), nullptr);
    grab("film-road-film.png");
    click(waitFor("backButton", film));
    ASSERT_TRUE(scratch::waitUntil([&] { return visible("vodChannelDetailView") == nullptr; }));

    // The series' screen: its information and the season's episodes named by the backend.
    openSection(1);
    click(poster("Dark"));
    auto* series = waitFor("tvSerieDetailView");
    ASSERT_NE(series, nullptr);
    ASSERT_NE(waitForText("detailTitle", "Dark", series), nullptr);
    EXPECT_NE(waitForText("overview", "A missing child sets four families on a frantic hunt for answers.", series),
              nullptr);
    auto* secrets = waitForText("episodeTitle", "1. Secrets", series);
    ASSERT_NE(secrets, nullptr);
    EXPECT_NE(waitForText("episodeTitle", "2. Lies", series), nullptr);
    grab("film-road-series.png");

    // The first episode plays; moved on by two jumps and closed, it keeps the position reached.
    click(secrets);
    ASSERT_TRUE(scratch::waitUntil([&] { return video() && video()->presentedFrames() >= 3; }));
    ASSERT_TRUE(scratch::waitUntil([&] { return controls() && controls()->totalTicks() > 0; }));
    click(control("forwardButton"));
    click(control("forwardButton"));
    ASSERT_TRUE(scratch::waitUntil([&] { return controls()->ticks() >= 20000; }));
    grab("film-road-episode.png");
    click(control("closeButton"));
    ASSERT_TRUE(scratch::waitUntil([&] { return player() == nullptr; }));
    ASSERT_TRUE(scratch::waitUntil([&] { return storedPosition().value_or(0) >= 20; }));
    const auto stored = *storedPosition();

    // Played again, it starts where it was closed: long before forty seconds could pass.
    QElapsedTimer sincePlayed;
    sincePlayed.start();
    click(waitForText("episodeTitle", "1. Secrets", series));
    ASSERT_TRUE(scratch::waitUntil([&] { return controls() && controls()->ticks() >= (stored - 1) * 1000; }));
    EXPECT_LT(sincePlayed.elapsed(), (stored - 2) * 1000);
    grab("film-road-resumed.png");
    click(control("closeButton"));
    ASSERT_TRUE(scratch::waitUntil([&] { return player() == nullptr; }));
    EXPECT_TRUE(platform.crashReporter->captured().empty());
}

} // namespace
