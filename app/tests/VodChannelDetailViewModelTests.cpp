/*
 * Tests VodChannelDetailViewModel, the detail screen of a VOD film channel, using the fixture's
 * store, scripted server and log sink. Each loadMovie call takes two answers from the server in
 * order: first the film's information, then its credits, which are requested by the film's id. A
 * failed first answer stops before the credits request is made. The tests check what the screen
 * shows before and after loading, how failures are reported, which outside pages may open, how the
 * favourite star follows stored outcomes and which films are recommended. Tests with several rows
 * build a fresh model for each row, so no state carries over between rows.
 */
#include "app/Stores/RecommendationStore.hpp"
#include "app/Views/Channels/Vod/VodChannelDetailViewModel.hpp"
#include "app/Views/Screen/ScreenReporter.hpp"
#include "app/tests/MovieInfoStoreFixture.hpp"
#include "platform/web/RecordingWebPageOpener.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace movieinfotests;
using platform::http::testing::ScriptedAnswer;
using testsupport::runTask;

class VodChannelDetailViewModelTest : public MovieInfoStoreFixture {
protected:
    // Connects the shared model to the fixture's store, to a recommendation store over the fixture
    // database, and to the reporter and a recording opener; the per-row tests below show that a
    // load also works with only a store and a reporter.
    VodChannelDetailViewModelTest() {
        model.setStore(store.get());
        model.setRecommendationEngine(&recommendations);
        model.setReporter(&reporter);
        model.setPageOpener(opener.get());
        model.setChannel(meridian);
    }

    // Texts of the error-level records in the fixture's log sink, in logging order; used to count
    // the errors a load reports.
    std::vector<std::string> errorLines() const {
        std::vector<std::string> lines;
        for (const auto& record : logSink->records()) {
            if (record.level == platform::logging::LogLevel::error) {
                lines.push_back(record.text);
            }
        }
        return lines;
    }

    Channel meridian = film("Copper Meridian");
    RecommendationStore recommendations{*database};
    ScreenReporter reporter{log, errorReporter};
    std::shared_ptr<platform::web::RecordingWebPageOpener> opener =
        std::make_shared<platform::web::RecordingWebPageOpener>();
    // Declared last, so it is destroyed first, while the store, reporter and opener it points at
    // still exist.
    VodChannelDetailViewModel model;
};

TEST_F(VodChannelDetailViewModelTest, BeforeTheLoadTheScreenShowsTheTitleAndContentNotFound) {
    EXPECT_FALSE(model.isLoading());
    EXPECT_FALSE(model.contentNotFound());
    EXPECT_EQ(model.barTitle(), "");
    EXPECT_EQ(model.name(), "Copper Meridian");
    // Before any load, the name comes from the channel and the overview holds the not-found text,
    // yet contentNotFound is false; the gallery always has two groups, here both empty.
    EXPECT_EQ(model.overview(), "Content not found");
    EXPECT_TRUE(model.infoLines().isEmpty());
    EXPECT_FALSE(model.showsImdb() || model.showsTrailer() || model.showsGallery() || model.hasCredits());
    const auto groups = model.galleryItems();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_TRUE(groups[0].toMap().value("imageURLs").toStringList().isEmpty());
    EXPECT_TRUE(groups[1].toMap().value("imageURLs").toStringList().isEmpty());
}

TEST_F(VodChannelDetailViewModelTest, ALoadShowsTheInformationAndTheCredits) {
    server.enqueue(
        ScriptedAnswer::json(200, R"({"id":4101,"popularity":1,"runtime":170,"title":"Copper Meridian",
      "overview":"A <b>heist</b>.","voteAverage":7.86,"voteCount":6000,"genres":["Crime","Drama"],
      "imdbId":"tt0000000","imageUrls":["https://i/p.jpg"],"videoUrls":["https://v/t"],"backdropUrls":[]})"));
    server.enqueue(ScriptedAnswer::json(200, kCredits));
    QSignalSpy states(&model, &VodChannelDetailViewModel::stateChanged);
    std::vector<bool> loading;
    // Records isLoading at each state change, so the test can check that the first change starts
    // loading and the last one ends it.
    QObject::connect(&model, &VodChannelDetailViewModel::stateChanged,
                     [&] { loading.push_back(model.isLoading()); });
    runTask(model.loadMovie());

    EXPECT_EQ(loading.front(), true);
    EXPECT_EQ(loading.back(), false);
    EXPECT_FALSE(model.contentNotFound());
    EXPECT_EQ(model.barTitle(), "");
    // Genres are upper-cased and joined with a comma, the vote average 7.86 is rounded to one
    // decimal (7.9), and the runtime is given in minutes.
    EXPECT_EQ(model.infoLines(), (QStringList{"GENRES: CRIME, DRAMA", "VOTE: 7.9/10", "RUNTIME: 170 MIN"}));
    // Markup in the overview is passed through unchanged.
    EXPECT_EQ(model.overview(), "A <b>heist</b>.");
    EXPECT_TRUE(model.showsImdb());
    EXPECT_TRUE(model.showsTrailer());
    EXPECT_TRUE(model.showsGallery());
    // An empty backdropUrls list gives an empty backdrop URL and an empty Backdrop group, while
    // the image list becomes the Posters group.
    EXPECT_EQ(model.backdropUrl(), "");
    ASSERT_TRUE(model.hasCredits());
    ASSERT_EQ(model.credits().size(), 2);
    EXPECT_EQ(model.credits()[1].toMap().value("secondLine").toString(), "Director");
    // The second request asks for credits by the id 4101 taken from the first answer.
    EXPECT_EQ(server.requests()[1].target, "/api/movie/credits/4101");
    const auto groups = model.galleryItems();
    EXPECT_EQ(groups[0].toMap().value("imageURLs").toStringList(), QStringList{"https://i/p.jpg"});
    EXPECT_EQ(groups[0].toMap().value("menuName").toString(), "Posters");
    EXPECT_TRUE(groups[1].toMap().value("imageURLs").toStringList().isEmpty());
    EXPECT_EQ(groups[1].toMap().value("menuName").toString(), "Backdrop");
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(VodChannelDetailViewModelTest, InformationLinesFollowTheFilmsValues) {
    const struct {
        const char* answer;
        QStringList lines;
    } rows[] = {
        {R"({"id":1,"popularity":1,"runtime":0,"title":"A","voteAverage":0,"voteCount":0})",
         {"VOTE: 0.0/10", "RUNTIME: 0 MIN"}},
        {R"({"id":2,"popularity":1,"runtime":90,"title":"B","voteAverage":7,"voteCount":0,"genres":[]})",
         {"VOTE: 7.0/10", "RUNTIME: 90 MIN"}},
        {R"({"id":3,"popularity":1,"runtime":5,"title":"C","voteAverage":7,"voteCount":0,"genres":["Crime"]})",
         {"GENRES: CRIME", "VOTE: 7.0/10", "RUNTIME: 5 MIN"}},
    };
    // The rows show that the GENRES line appears only when the list holds at least one genre, that
    // a zero vote or runtime still gets its line, and that 7 is shown as 7.0.
    for (const auto& row : rows) {
        VodChannelDetailViewModel screen;
        screen.setStore(store.get());
        screen.setReporter(&reporter);
        screen.setChannel(film("Film"));
        server.enqueue(ScriptedAnswer::json(200, row.answer));
        server.enqueue(ScriptedAnswer::json(200, kCredits));
        runTask(screen.loadMovie());
        EXPECT_EQ(screen.infoLines(), row.lines) << row.answer;
        // An answer without an overview leaves the placeholder text, yet the film still counts as
        // found.
        EXPECT_EQ(screen.overview(), "Content not found") << row.answer;
        EXPECT_FALSE(screen.contentNotFound());
    }
}

TEST_F(VodChannelDetailViewModelTest, AnUnknownFilmEndsNotFoundWithoutAskingForCredits) {
    server.enqueue(ScriptedAnswer::json(404, R"({"message":"not found"})"));
    runTask(model.loadMovie());
    EXPECT_FALSE(model.isLoading());
    EXPECT_TRUE(model.contentNotFound());
    // The bar title shows the channel name only when the content is not found; after a successful
    // load it stays empty.
    EXPECT_EQ(model.barTitle(), "Copper Meridian");
    // After the 404 for the information, no credits request is sent, so the server sees exactly
    // one request.
    EXPECT_EQ(server.requestCount(), 1u);
    const auto lines = errorLines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind from position 0 tests that the error line begins with this prefix naming the channel;
    // the same failure also reaches the crash reporter exactly once.
    EXPECT_EQ(lines[0].rfind("getting movie info and credits for channel \"Copper Meridian\": ", 0), 0u)
        << lines[0];
    EXPECT_EQ(crashReporter.captured().size(), 1u);
}

TEST_F(VodChannelDetailViewModelTest, CreditsThatFailLeaveTheInformation) {
    server.enqueue(ScriptedAnswer::json(200, kMovie));
    server.enqueue(ScriptedAnswer::json(404, R"({"message":"no"})"));
    runTask(model.loadMovie());
    EXPECT_FALSE(model.contentNotFound());
    EXPECT_TRUE(model.hasMovieInfo());
    EXPECT_FALSE(model.hasCredits());
    // Credits that fail after good information keep the information shown and log one error,
    // without marking the content as not found.
    EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(VodChannelDetailViewModelTest, OutsidePagesOpenOnlyAsWebPages) {
    const struct {
        const char* name;
        const char* fields;
        bool imdbShown;
        const char* imdb;    // nullptr: nothing opens
        const char* trailer; // nullptr: nothing opens
    } rows[] = {
        {"valid", R"("imdbId":"tt0000000","videoUrls":["https://v/1","https://v/2"])", true,
         "https://www.imdb.com/title/tt0000000", "https://v/1"},
        {"empty id", R"("imdbId":"","videoUrls":["file:///etc/passwd"])", true, nullptr, nullptr},
        {"id with a path", R"j("imdbId":"tt1/../../x","videoUrls":["javascript:alert(1)"])j", true, nullptr,
         nullptr},
        {"none", R"("videoUrls":[])", false, nullptr, nullptr},
    };
    int number = 0;
    for (const auto& row : rows) {
        VodChannelDetailViewModel screen;
        screen.setStore(store.get());
        screen.setReporter(&reporter);
        auto pages = std::make_shared<platform::web::RecordingWebPageOpener>();
        screen.setPageOpener(pages.get());
        screen.setChannel(film("Film"));
        // Each row gets a new film id, 1 to 4, so the rows never share one film.
        server.enqueue(ScriptedAnswer::json(
            200,
            std::string(R"({"popularity":1,"runtime":1,"title":"T","voteAverage":1,"voteCount":1,"id":)") +
                std::to_string(++number) + "," + row.fields + "}"));
        server.enqueue(ScriptedAnswer::json(200, kCredits));
        runTask(screen.loadMovie());
        // A well-formed id opens its IMDb title page, and the first video URL opens as the
        // trailer; an empty id, or one containing a path, still shows the IMDb button but opens
        // nothing; a file: or javascript: URL opens no trailer; without imdbId the button is
        // hidden.
        EXPECT_EQ(screen.showsImdb(), row.imdbShown) << row.name;
        // openImdb and openTrailer report whether a page opened, and the recording opener must
        // hold exactly the expected URLs in that order.
        EXPECT_EQ(screen.openImdb(), row.imdb != nullptr) << row.name;
        EXPECT_EQ(screen.openTrailer(), row.trailer != nullptr) << row.name;
        std::vector<QString> expected;
        for (const auto* page : {row.imdb, row.trailer}) {
            if (page) {
                expected.push_back(page);
            }
        }
        std::vector<QString> opened;
        for (const auto& page : pages->opened()) {
            opened.push_back(page.toString());
        }
        EXPECT_EQ(opened, expected) << row.name;
    }
}

TEST_F(VodChannelDetailViewModelTest, TheStarFollowsTheStoredOutcome) {
    std::vector<std::pair<bool, QString>> calls;
    QObject::connect(&model, &VodChannelDetailViewModel::actionRequested,
                     [&](const QVariant& channel, const QString& action) {
                         calls.emplace_back(channel.value<Channel>().isFavourite, action);
                     });
    // favourite shows the new mark at once and requests the action; favouriteStored then sets the
    // mark to what the store reports, so a failed write, which reports the old mark, turns the
    // star off again.
    model.favourite();
    EXPECT_TRUE(model.isFavourite()); // at once
    auto failed = meridian;           // a failed write: the stored mark is as it was
    model.favouriteStored(QVariant::fromValue(failed));
    EXPECT_FALSE(model.isFavourite());

    model.favourite();
    model.favourite(); // two quick taps
    auto first = meridian;
    first.isFavourite = true;
    // Each stored outcome is applied as it arrives: the first tap's result shows the star, and the
    // second's clears it.
    model.favouriteStored(QVariant::fromValue(first));
    EXPECT_TRUE(model.isFavourite());
    model.favouriteStored(QVariant::fromValue(meridian));
    EXPECT_FALSE(model.isFavourite());
    // The channel sent with each request carries the mark shown just before that tap: off, off,
    // then on after the first of the two quick taps.
    EXPECT_EQ(calls, (std::vector<std::pair<bool, QString>>{
                         {false, "favourite"}, {false, "favourite"}, {true, "favourite"}}));

    auto other = film("Other");
    other.isFavourite = true;
    // An outcome for a different channel is ignored, even though it is marked favourite.
    model.favouriteStored(QVariant::fromValue(other)); // another channel's outcome
    EXPECT_FALSE(model.isFavourite());

    model.play();
    // play sends the channel with its current mark, which is off after the last stored outcome.
    EXPECT_EQ(calls.back(), (std::pair<bool, QString>{false, "play"}));
}

TEST_F(VodChannelDetailViewModelTest, RecommendationsAreTheFirstSevenFilmsOfTheSection) {
    const auto section = addSection("Alpha");
    std::vector<Channel> films;
    for (int order = 0; order < 9; ++order) {
        films.push_back(Channel::fromDao(
            addChannel(section, "Film " + std::to_string(order), TVKDB::ChannelType::vod, order)));
    }
    auto shown = films[8];
    model.setChannel(shown);
    runTask(model.loadRecommendations()); // no information yet: nothing is asked
    EXPECT_TRUE(model.recommendations().empty());

    server.enqueue(ScriptedAnswer::json(200, kMovie));
    server.enqueue(ScriptedAnswer::json(200, kCredits));
    runTask(model.loadMovie());
    runTask(model.loadRecommendations());
    // The section holds nine films ordered 0 to 8, and the shown film is the ninth; the
    // recommendations are the first seven by order, Film 0 to Film 6.
    ASSERT_EQ(model.recommendations().size(), 7u);
    for (std::size_t index = 0; index < 7; ++index) {
        EXPECT_EQ(model.recommendations()[index].name, films[index].name);
    }
    // recommendedMovies exposes the same seven films.
    EXPECT_EQ(model.recommendedMovies().size(), 7);
}

} // namespace
