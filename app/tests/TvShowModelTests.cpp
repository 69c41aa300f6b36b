/*
 * Checks how backend show and season records become TvShowInfo and TvShowSeasonInfo models, and
 * how those models are written to JSON and read back. Builders make a full record, a record with
 * only the required members, and a season whose episodes arrive out of order. Each test converts
 * one with fromDto and then compares fields or the JSON the model becomes. Stored first-air dates
 * are seconds counted from 2001-01-01 UTC rather than from 1970. The read, expectReadFails and
 * checkMemberRules helpers come from the movieinfotests namespace.
 */
#include "app/Models/DtoConvertible.hpp"
#include "app/Models/TvShowInfo.hpp"
#include "app/Models/TvShowSeasonInfo.hpp"
#include "app/tests/MovieInfoJsonCases.hpp"

#include <QTimeZone>
#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using namespace movieinfotests;
using namespace std::chrono;

// Fails the build, not a test, if either model stops meeting DtoConvertible.
static_assert(DtoConvertible<TvShowInfo>);
static_assert(DtoConvertible<TvShowSeasonInfo>);

// Midnight UTC of the given day as a backend date; sys_days counts days from 1970, so utc(2001, 1,
// 2) is day 11324.
TVKAPI::Date utc(int year, unsigned month, unsigned day) {
    return sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
}

// The same midnight as a QDateTime, for comparison with the model's converted dates.
QDateTime qtUtc(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC);
}

// Every optional member is set, and some values are odd: mixed-case and three-letter country
// codes, a duplicated video URL and an empty backdrop URL, so the test can check they pass through
// unchanged.
TVKAPI::TvShowInfo fullShow() {
    TVKAPI::TvShowInfo dto;
    dto.id = 8802;
    dto.originCountries = {{"DE", "us", "DEU"}};
    dto.originalName = "Hollow Tide (Original)";
    dto.overview = "A rowing boat drifts in.";
    dto.popularity = 88.25;
    dto.numberOfSeasons = 3;
    dto.status = "Ended";
    dto.name = "Hollow Tide";
    dto.genres = {{"Drama", "Mystery"}};
    dto.voteAverage = 8.4;
    dto.voteCount = 5000;
    dto.imageUrls = {{"https://i/1.jpg"}};
    dto.videoUrls = {{"https://v/1", "https://v/1"}};
    dto.backdropUrls = {{""}};
    dto.firstAirDate = utc(2017, 12, 1);
    dto.originalLanguage = "de";
    return dto;
}

// Only the members the model requires; every optional member stays unset so its default can be
// checked.
TVKAPI::TvShowInfo bareShow() {
    TVKAPI::TvShowInfo dto;
    dto.id = 5;
    dto.originalName = "Orig";
    dto.numberOfSeasons = 1;
    dto.name = "Name";
    dto.voteAverage = 1;
    dto.voteCount = 2;
    return dto;
}

// Episodes are listed 3, 1, 2, so a conversion that sorted them would fail the order checks;
// episode 901 has no overview, and 902 has an empty still URL and zero votes.
TVKAPI::TvShowSeasonInfo season42() {
    TVKAPI::TvShowSeasonInfo dto;
    dto.id = 42;
    dto.name = "Season 2";
    dto.overview = "Second.";
    dto.seasonNumber = 2;
    dto.posterUrl = "https://i/s2.jpg";
    dto.episodes = {{903, "Three", "Third.", 3, "https://i/e3.jpg", 7.5, 30},
                    {901, "One", {}, 1, "https://i/e1.jpg", 8.0, 10},
                    {902, "Two", "Second.", 2, "", 0, 0}};
    return dto;
}

TEST(TvShowInfoModelTest, ConversionMapsTheRecordsNamesOntoTheModels) {
    const auto info = TvShowInfo::fromDto(fullShow());
    // The conversion generates id and it must not be null, while identifier keeps the backend's
    // number 8802.
    EXPECT_FALSE(info.id.isNull());
    EXPECT_EQ(info.identifier, 8802);
    // Taken as they are: no check that a code has two letters or is upper case.
    EXPECT_EQ(info.originCountries, (QStringList{"DE", "us", "DEU"}));
    EXPECT_EQ(info.title, "Hollow Tide");
    EXPECT_EQ(info.originalTitle, "Hollow Tide (Original)");
    EXPECT_EQ(info.overview, "A rowing boat drifts in.");
    EXPECT_EQ(info.popularity, 88.25);
    EXPECT_EQ(info.numberOfSeasons, 3);
    EXPECT_EQ(info.status, "Ended");
    EXPECT_EQ(info.genres, (QStringList{"Drama", "Mystery"}));
    EXPECT_EQ(info.voteAverage, 8.4);
    EXPECT_EQ(info.voteCount, 5000);
    EXPECT_EQ(info.images, QStringList{"https://i/1.jpg"});
    EXPECT_EQ(info.videos, (QStringList{"https://v/1", "https://v/1"}));
    EXPECT_EQ(info.backdrops, QStringList{""});
    EXPECT_EQ(info.firstAirDate, qtUtc(2017, 12, 1));
    EXPECT_EQ(info.originalLanguage, "de");
}

TEST(TvShowInfoModelTest, ARecordWithoutOptionalsGivesZeroPopularityAndFiveEmptyLists) {
    const auto info = TvShowInfo::fromDto(bareShow());
    EXPECT_EQ(info.popularity, 0.0);
    EXPECT_EQ(info.title, "Name");
    EXPECT_EQ(info.originalTitle, "Orig");
    // Unset optional lists are written as empty arrays, while unset optional scalars are left out
    // of the JSON; popularity is written as 0 rather than omitted.
    const json stored = info;
    for (const char* list : {"originCountries", "genres", "images", "videos", "backdrops"}) {
        EXPECT_EQ(stored.at(list), json::array()) << list;
    }
    for (const char* left : {"overview", "status", "firstAirDate", "originalLanguage"}) {
        EXPECT_FALSE(stored.contains(left)) << left;
    }
    EXPECT_EQ(stored.at("popularity"), 0);
}

TEST(TvShowInfoModelTest, EachConversionMakesANewIdAndNothingElseDiffers) {
    const json first = TvShowInfo::fromDto(fullShow());
    const json second = TvShowInfo::fromDto(fullShow());
    // Two conversions of the same record differ only in id, so the id cannot be derived from the
    // record's content.
    EXPECT_NE(first.at("id"), second.at("id"));
    auto a = first;
    auto b = second;
    a.erase("id");
    b.erase("id");
    EXPECT_EQ(a, b);
}

TEST(TvShowInfoModelTest, FirstAirDateIsStoredAsSecondsSince2001) {
    const struct {
        const char* name;
        TVKAPI::Date date;
        json stored;
    } rows[] = {
        {"the reference day", utc(2001, 1, 1), 0},
        {"the day after", utc(2001, 1, 2), 86400},
        {"the day before", utc(2000, 12, 31), -86400},
        {"1970", utc(1970, 1, 1), -978307200},
        {"with a time", utc(2017, 12, 1) + hours(20) + seconds(15), 533851215},
    };
    // Worked row: 2017-12-01 is 6178 days after 2001-01-01, so 6178 × 86400 + 72000 (20 h) + 15
    // gives 533851215; 1970-01-01 is 11323 days earlier, which gives -978307200.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto dto = bareShow();
        dto.firstAirDate = row.date;
        const json stored = TvShowInfo::fromDto(dto);
        EXPECT_EQ(stored.at("firstAirDate"), row.stored);
        EXPECT_TRUE(stored.at("firstAirDate").is_number());
        // Dumping and reparsing checks that the number survives text JSON; the value read back
        // must equal the same instant built from row.date's seconds since 1970.
        const auto back = read<TvShowInfo>(json::parse(stored.dump()));
        EXPECT_EQ(back.firstAirDate,
                  QDateTime::fromSecsSinceEpoch(row.date.time_since_epoch().count(), Qt::UTC));
    }
}

TEST(TvShowInfoModelTest, AStoredFirstAirDateMayHaveAFractionButMustBeANumber) {
    auto stored = json(TvShowInfo::fromDto(bareShow()));
    // 86400.25 is one day and a quarter second past 2001-01-01, so the read date must be
    // 2001-01-02 plus 250 ms, and writing it again must keep the fraction.
    stored["firstAirDate"] = 86400.25;
    const auto info = read<TvShowInfo>(stored);
    ASSERT_TRUE(info.firstAirDate);
    EXPECT_EQ(info.firstAirDate->toMSecsSinceEpoch(), qtUtc(2001, 1, 2).toMSecsSinceEpoch() + 250);
    EXPECT_EQ(json(info).at("firstAirDate"), 86400.25);

    // An ISO string and a numeric string fail because only JSON numbers are read; ±1e300 are
    // numbers but far too large to be a date, so they must fail as well.
    for (const json& wrong : {json("2017-12-01T00:00:00Z"), json("86400"), json(1e300), json(-1e300)}) {
        auto changed = stored;
        changed["firstAirDate"] = wrong;
        expectReadFails<TvShowInfo>(changed, "firstAirDate = " + wrong.dump());
    }
}

TEST(TvShowInfoModelTest, ReadingFollowsTheMemberRules) {
    const json good = TvShowInfo::fromDto(fullShow());
    // The first list names the members that must be present and the second those that may be
    // missing; the loop then tries wrong types: a fractional season count, a country list given as
    // a string or holding a number, a numeric language and a 36-character id that is not a UUID.
    checkMemberRules<TvShowInfo>(good,
                                 {"id", "identifier", "originCountries", "title", "originalTitle",
                                  "popularity", "numberOfSeasons", "genres", "voteAverage", "voteCount",
                                  "images", "videos", "backdrops"},
                                 {"overview", "status", "firstAirDate", "originalLanguage"});
    for (const auto& [member, value] : {std::pair<const char*, json>{"numberOfSeasons", 3.5},
                                        {"originCountries", "DE"},
                                        {"originCountries", json::array({1})},
                                        {"originalLanguage", 1},
                                        {"id", "not-a-uuid-at-all-but-36-characters!"}}) {
        auto changed = good;
        changed[member] = value;
        expectReadFails<TvShowInfo>(changed, std::string(member) + " = " + value.dump());
    }
}

TEST(TvShowSeasonInfoModelTest, ConversionKeepsTheBackendIdsAndTheEpisodeOrder) {
    const auto season = TvShowSeasonInfo::fromDto(season42());
    EXPECT_EQ(season.id, 42);
    EXPECT_EQ(season.name, "Season 2");
    EXPECT_EQ(season.overview, "Second.");
    EXPECT_EQ(season.seasonNumber, 2);
    EXPECT_EQ(season.posterUrl, "https://i/s2.jpg");
    ASSERT_EQ(season.episodes.size(), 3);
    // Conversion keeps the record's episode order, 903, 901, 902, and the round trip below must
    // keep it too.
    EXPECT_EQ(season.episodes[0].id, 903);
    EXPECT_EQ(season.episodes[1].id, 901);
    EXPECT_EQ(season.episodes[2].id, 902);
    const auto& first = season.episodes[0];
    EXPECT_EQ(first.name, "Three");
    EXPECT_EQ(first.overview, "Third.");
    EXPECT_EQ(first.episodeNumber, 3);
    EXPECT_EQ(first.stillUrl, "https://i/e3.jpg");
    EXPECT_EQ(first.voteAverage, 7.5);
    EXPECT_EQ(first.voteCount, 30);
    // An unset episode overview stays nullopt instead of becoming an empty string.
    EXPECT_EQ(season.episodes[1].overview, std::nullopt);

    const json stored = season;
    const auto back = read<TvShowSeasonInfo>(json::parse(stored.dump()));
    ASSERT_EQ(back.episodes.size(), 3);
    EXPECT_EQ(back.episodes[0].id, 903);
    EXPECT_EQ(back.episodes[2].id, 902);
    // Writing the reread season gives identical JSON, so the round trip loses or reorders nothing.
    EXPECT_EQ(json(back), stored);
}

TEST(TvShowSeasonInfoModelTest, ASeasonWithoutEpisodesIsStoredWithAnEmptyArray) {
    auto dto = season42();
    dto.episodes.clear();
    dto.overview.reset();
    const json stored = TvShowSeasonInfo::fromDto(dto);
    // An empty episode list is still written as an array, and the reader requires that member: a
    // missing episodes member fails instead of meaning no episodes.
    EXPECT_EQ(stored.at("episodes"), json::array());
    EXPECT_FALSE(stored.contains("overview"));
    EXPECT_TRUE(read<TvShowSeasonInfo>(stored).episodes.isEmpty());

    auto withoutEpisodes = stored;
    withoutEpisodes.erase("episodes");
    expectReadFails<TvShowSeasonInfo>(withoutEpisodes, "no episodes member");
}

TEST(TvShowSeasonInfoModelTest, ReadingFollowsTheMemberRules) {
    const json good = TvShowSeasonInfo::fromDto(season42());
    checkMemberRules<TvShowSeasonInfo>(good, {"id", "name", "seasonNumber", "posterUrl", "episodes"},
                                       {"overview"});
    // The same presence rules are checked for a single episode object inside the season's JSON.
    checkMemberRules<TvShowEpisodeInfo>(
        good.at("episodes").at(0), {"id", "name", "episodeNumber", "stillUrl", "voteAverage", "voteCount"},
        {"overview"});
}

TEST(TvShowSeasonInfoModelTest, OneEpisodeThatDoesNotReadFailsTheWholeSeason) {
    const json good = TvShowSeasonInfo::fromDto(season42());
    for (const auto& [member, value] : {std::pair<const char*, json>{"stillUrl", nullptr},
                                        {"episodeNumber", "3"},
                                        {"voteAverage", "7.5"},
                                        {"id", 1.5}}) {
        auto changed = good;
        // Each wrong value goes into the third episode only; one bad episode must make the whole
        // season fail to read rather than be skipped.
        changed["episodes"][2][member] = value;
        expectReadFails<TvShowSeasonInfo>(changed, std::string("episode ") + member);
    }
    auto changed = good;
    // An episode that is a string rather than an object fails the season the same way.
    changed["episodes"][1] = "episode";
    expectReadFails<TvShowSeasonInfo>(changed, "an episode that is no object");
}

} // namespace
