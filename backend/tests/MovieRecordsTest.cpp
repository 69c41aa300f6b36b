/*
 * Tests the movie and series records against JSON. It first checks that requests leave absent
 * fields out, then decodes movie, series, season, credits and poster answers from a good value
 * with one edit per case. The cases pin which keys are required and that keys match with case.
 * They also show that a real with a whole value reads as an integer while a fraction does not, and
 * that errors name the path to the failing value, such as genres[1] or episodes[0].episodeNumber.
 */
#include "backend/Credits.hpp"
#include "backend/GetCreditsRequest.hpp"
#include "backend/GetMovieInfoRequest.hpp"
#include "backend/GetPosterResponse.hpp"
#include "backend/GetTvShowSeasonInfoRequest.hpp"
#include "backend/MovieInfo.hpp"
#include "backend/TvShowInfo.hpp"
#include "backend/TvShowSeasonInfo.hpp"
#include "backend/tests/support/DecodingCase.hpp"

#include <gtest/gtest.h>

namespace TVKAPI {
namespace {

using namespace std::chrono;
using nlohmann::json;
using testing::DecodingCase;
using testing::remove;
using Kind = DecodingError::Kind;

// Absent optionals are left out, so an empty GetMovieInfoRequest encodes as {}. year is an integer
// while season and episode stay texts, and the season request uses the key serieId.
TEST(MovieRequestsTest, AbsentFieldsAreLeftOutAndTextsStayTexts) {
    const std::pair<std::string, json> cases[] = {
        {encodeJson(GetMovieInfoRequest{"Copper Meridian", {}, {}, {}, {}}),
         json{{"name", "Copper Meridian"}}},
        {encodeJson(GetMovieInfoRequest{}), json::object()},
        {encodeJson(GetMovieInfoRequest{"Hollow Tide", "de", 2017, "2", "5"}),
         json{
             {"name", "Hollow Tide"}, {"language", "de"}, {"year", 2017}, {"season", "2"}, {"episode", "5"}}},
        {encodeJson(GetTvShowSeasonInfoRequest{"8802", "1", {}, {}, {}}),
         json{{"serieId", "8802"}, {"season", "1"}}},
        {encodeJson(GetTvShowSeasonInfoRequest{"8802", "1", "en", 2011, "3"}),
         json{{"serieId", "8802"}, {"season", "1"}, {"language", "en"}, {"year", 2011}, {"episode", "3"}}},
        {encodeJson(GetCreditsRequest{"42", {}}), json{{"id", "42"}}},
        {encodeJson(GetCreditsRequest{"42", "fr"}), json{{"id", "42"}, {"language", "fr"}}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(json::parse(text), expected) << text;
    }
    // Checks the JSON types directly: season and episode are strings even when they hold digits,
    // and year is a whole number.
    const json series = json::parse(encodeJson(GetMovieInfoRequest{"Hollow Tide", {}, 2017, "2", "5"}));
    EXPECT_TRUE(series.at("season").is_string());
    EXPECT_TRUE(series.at("episode").is_string());
    EXPECT_TRUE(series.at("year").is_number_integer());
}

// The good movie answer that each MovieInfo case edits.
const json kMovie = {
    {"id", 4101},
    {"imdbId", "tt0000000"},
    {"originalTitle", "Copper Meridian"},
    {"overview", "A heist."},
    {"popularity", 41.5},
    {"runtime", 170},
    {"status", "Released"},
    {"title", "Copper Meridian"},
    {"genres", {"Crime"}},
    {"voteAverage", 7.9},
    {"voteCount", 6000},
    {"imageUrls", {"https://i/1.jpg"}},
    {"videoUrls", json::array()},
    {"backdropUrls", {"https://i/b.jpg"}},
};

// runtime is required: a missing key is keyNotFound with an empty path and null is valueNotFound.
// 170.0 reads as 170, but 170.5 and "170" fail. Runtime written with a capital R is a separate key
// and is ignored.
TEST(MovieInfoTest, PresenceAndTypesAreStrict) {
    const std::vector<DecodingCase> cases = {
        {"good",
         [](json&) {
         }},
        {"unknown keys are ignored",
         [](json& j) {
             j["tagline"] = "x";
             j["Runtime"] = "x";
         }},
        {"runtime missing", [](json& j) { remove(j, "runtime"); }, Kind::keyNotFound, ""},
        {"runtime null", [](json& j) { j["runtime"] = nullptr; }, Kind::valueNotFound, "runtime"},
        {"runtime as a real with a whole value",
         [](json& j) {
             j["runtime"] = 170.0;
         }},
        {"runtime with a fraction", [](json& j) { j["runtime"] = 170.5; }, Kind::typeMismatch, "runtime"},
        {"runtime as text", [](json& j) { j["runtime"] = "170"; }, Kind::typeMismatch, "runtime"},
        {"id as a real", [](json& j) { j["id"] = 4101.5; }, Kind::typeMismatch, "id"},
        {"id too large", [](json& j) { j["id"] = 18446744073709551615ull; }, Kind::dataCorrupted, "id"},
        {"popularity null", [](json& j) { j["popularity"] = nullptr; }, Kind::valueNotFound, "popularity"},
        {"popularity as a whole number",
         [](json& j) {
             j["popularity"] = 41;
         }},
        {"title missing", [](json& j) { remove(j, "title"); }, Kind::keyNotFound, ""},
        {"imdbId missing",
         [](json& j) {
             remove(j, "imdbId");
         }},
        {"imdbId null",
         [](json& j) {
             j["imdbId"] = nullptr;
         }},
        {"imdbId of the wrong type", [](json& j) { j["imdbId"] = 1234567; }, Kind::typeMismatch, "imdbId"},
        {"lists missing",
         [](json& j) {
             // originalTitle is removed along with the lists and the answer still decodes, so it
             // is optional too.
             for (const auto* key : {"genres", "imageUrls", "videoUrls", "backdropUrls", "originalTitle"}) {
                 remove(j, key);
             }
         }},
        {"a genre that is no text",
         [](json& j) {
             j["genres"] = {"Crime", 3};
         },
         Kind::typeMismatch, "genres[1]"},
        {"genres as an object", [](json& j) { j["genres"] = json::object(); }, Kind::typeMismatch, "genres"},
    };
    // Spot-checks values for the cases that decode; an empty videoUrls array stays an empty vector
    // instead of an absent one.
    testing::runDecodingCases<MovieInfo>(kMovie, cases, [](const DecodingCase& c, const MovieInfo& movie) {
        const std::string name = c.name;
        if (name == "good") {
            EXPECT_EQ(movie.id, 4101);
            EXPECT_EQ(movie.imdbId, "tt0000000");
            EXPECT_DOUBLE_EQ(movie.popularity, 41.5);
            EXPECT_EQ(movie.runtime, 170);
            EXPECT_EQ(movie.genres, std::vector<std::string>{"Crime"});
            EXPECT_EQ(movie.videoUrls, std::vector<std::string>{});
        } else if (name == "imdbId missing" || name == "imdbId null") {
            EXPECT_FALSE(movie.imdbId);
        } else if (name == "lists missing") {
            EXPECT_FALSE(movie.genres);
            EXPECT_FALSE(movie.videoUrls) << "absent is not an empty list";
            EXPECT_FALSE(movie.originalTitle);
        } else if (name == "runtime as a real with a whole value") {
            EXPECT_EQ(movie.runtime, 170);
        } else if (name == "popularity as a whole number") {
            EXPECT_DOUBLE_EQ(movie.popularity, 41.0);
        }
    });
}

// The good series answer; its firstAirDate is in the exact ISO form that the date reader accepts.
const json kShow = {
    {"id", 8802},
    {"originCountries", {"US"}},
    {"originalName", "Hollow Tide"},
    {"overview", "Tides."},
    {"popularity", 99.1},
    {"numberOfSeasons", 3},
    {"status", "Ended"},
    {"name", "Hollow Tide"},
    {"genres", {"Drama"}},
    {"voteAverage", 8.4},
    {"voteCount", 5000},
    {"imageUrls", {"https://i/1"}},
    {"videoUrls", {}},
    {"backdropUrls", {}},
    {"firstAirDate", "2017-12-01T00:00:00Z"},
    {"originalLanguage", "de"},
};

// popularity and firstAirDate may be null or missing. A date string in the wrong shape is
// dataCorrupted and a numeric date is typeMismatch, instead of an empty value.
TEST(TvShowInfoTest, PresenceTypesAndTheFirstAirDate) {
    const std::vector<DecodingCase> cases = {
        {"good",
         [](json&) {
         }},
        {"popularity null",
         [](json& j) {
             j["popularity"] = nullptr;
         }},
        {"originalName missing", [](json& j) { remove(j, "originalName"); }, Kind::keyNotFound, ""},
        {"numberOfSeasons with a fraction", [](json& j) { j["numberOfSeasons"] = 3.5; }, Kind::typeMismatch,
         "numberOfSeasons"},
        {"firstAirDate missing",
         [](json& j) {
             remove(j, "firstAirDate");
         }},
        {"firstAirDate null",
         [](json& j) {
             j["firstAirDate"] = nullptr;
         }},
        {"firstAirDate without time", [](json& j) { j["firstAirDate"] = "2017-12-01"; }, Kind::dataCorrupted,
         "firstAirDate"},
        {"firstAirDate with fractions", [](json& j) { j["firstAirDate"] = "2017-12-01T00:00:00.5Z"; },
         Kind::dataCorrupted, "firstAirDate"},
        {"firstAirDate as a number", [](json& j) { j["firstAirDate"] = 1512086400; }, Kind::typeMismatch,
         "firstAirDate"},
    };
    testing::runDecodingCases<TvShowInfo>(kShow, cases, [](const DecodingCase& c, const TvShowInfo& show) {
        const std::string name = c.name;
        if (name == "good") {
            // Midnight UTC on 1 December 2017, matching the T00:00:00Z text.
            EXPECT_EQ(show.firstAirDate, Date{sys_days{2017y / December / 1}});
            EXPECT_EQ(show.originCountries, std::vector<std::string>{"US"});
            EXPECT_EQ(show.popularity, 99.1);
        } else if (name == "popularity null") {
            EXPECT_FALSE(show.popularity);
        } else if (name.rfind("firstAirDate", 0) == 0) {
            EXPECT_FALSE(show.firstAirDate);
        }
    });
}

// The first episode has no overview and a whole-number voteAverage of 8, and the second has both
// members, so both shapes must decode.
const json kSeason = {
    {"id", 7},
    {"name", "Season 1"},
    {"seasonNumber", 1},
    {"posterUrl", "https://i/s1.jpg"},
    {"episodes",
     {{{"id", 70},
       {"name", "Low Water"},
       {"episodeNumber", 1},
       {"stillUrl", "https://i/e1"},
       {"voteAverage", 8},
       {"voteCount", 10}},
      {{"id", 71},
       {"name", "Salt Marsh"},
       {"overview", "..."},
       {"episodeNumber", 2},
       {"stillUrl", "https://i/e2"},
       {"voteAverage", 7.5},
       {"voteCount", 9}}}},
};

// episodes is required but may be empty. An error inside an episode reports the element index,
// plus the member name when one member is at fault. A null season overview decodes as empty.
TEST(TvShowSeasonInfoTest, EveryEpisodeMustRead) {
    const std::vector<DecodingCase> cases = {
        {"good",
         [](json&) {
         }},
        {"no episodes yet",
         [](json& j) {
             j["episodes"] = json::array();
         }},
        {"episodes missing", [](json& j) { remove(j, "episodes"); }, Kind::keyNotFound, ""},
        {"an episode without stillUrl", [](json& j) { j["episodes"][1].erase("stillUrl"); },
         Kind::keyNotFound, "episodes[1]"},
        {"an episode with a real number", [](json& j) { j["episodes"][0]["episodeNumber"] = 1.5; },
         Kind::typeMismatch, "episodes[0].episodeNumber"},
        {"an episode that is no object", [](json& j) { j["episodes"][0] = "x"; }, Kind::typeMismatch,
         "episodes[0]"},
        {"overview null",
         [](json& j) {
             j["overview"] = nullptr;
         }},
    };
    testing::runDecodingCases<TvShowSeasonInfo>(kSeason, cases,
                                                [](const DecodingCase& c, const TvShowSeasonInfo& s) {
                                                    if (std::string(c.name) == "good") {
                                                        // ASSERT ends the callback before the indexing below
                                                        // if the count is wrong.
                                                        ASSERT_EQ(s.episodes.size(), 2u);
                                                        EXPECT_EQ(s.episodes[0].name, "Low Water");
                                                        EXPECT_FALSE(s.episodes[0].overview);
                                                        EXPECT_EQ(s.episodes[1].overview, "...");
                                                        EXPECT_DOUBLE_EQ(s.episodes[1].voteAverage, 7.5);
                                                    }
                                                });
}

// The second cast member has no imageUrl, which decodes as empty.
const json kCredits = {
    {"cast",
     {{{"id", 1}, {"name", "Maren"}, {"character", "Ruth"}, {"imageUrl", "https://i/a"}},
      {{"id", 2}, {"name", "Tobin"}, {"character", "Ezra"}}}},
    {"crew", {{{"id", 3}, {"name", "Corwin"}, {"job", "Director"}}}},
};

// One entry in cast or crew that lacks a member fails the whole answer at that entry's path. Empty
// lists decode, and a null cast is valueNotFound.
TEST(CreditsTest, OneBadPersonFailsTheWholeAnswer) {
    const std::vector<DecodingCase> cases = {
        {"good",
         [](json&) {
         }},
        {"a cast member without character", [](json& j) { j["cast"][1].erase("character"); },
         Kind::keyNotFound, "cast[1]"},
        {"a crew member without job", [](json& j) { j["crew"][0].erase("job"); }, Kind::keyNotFound,
         "crew[0]"},
        {"keys match with case",
         [](json& j) {
             // Moving the list to Cast leaves cast missing, so the required key fails with an
             // empty path.
             j["Cast"] = j["cast"];
             j.erase("cast");
         },
         Kind::keyNotFound, ""},
        {"empty lists",
         [](json& j) {
             j["cast"] = json::array();
             j["crew"] = json::array();
         }},
        {"cast null", [](json& j) { j["cast"] = nullptr; }, Kind::valueNotFound, "cast"},
    };
    testing::runDecodingCases<Credits>(kCredits, cases, [](const DecodingCase& c, const Credits& credits) {
        if (std::string(c.name) == "good") {
            ASSERT_EQ(credits.cast.size(), 2u);
            EXPECT_EQ(credits.cast[0].imageUrl, "https://i/a");
            EXPECT_FALSE(credits.cast[1].imageUrl);
            EXPECT_EQ(credits.crew.at(0).job, "Director");
        }
    });
}

// posterUrl is required and must be text, and the extra size key is ignored; a top-level array
// also throws DecodingError.
TEST(GetPosterResponseTest, ThePosterAddressIsRequired) {
    const std::vector<DecodingCase> cases = {
        {"good",
         [](json&) {
         }},
        {"missing", [](json& j) { remove(j, "posterUrl"); }, Kind::keyNotFound, ""},
        {"a number", [](json& j) { j["posterUrl"] = 1; }, Kind::typeMismatch, "posterUrl"},
    };
    testing::runDecodingCases<GetPosterResponse>(json{{"posterUrl", "https://i/p.jpg"}, {"size", 3}}, cases);
    EXPECT_THROW(decodeJson<GetPosterResponse>("[]"), DecodingError);
    EXPECT_THROW(decodeJson<GetPosterResponse>(""), DecodingError);
}

} // namespace
} // namespace TVKAPI
