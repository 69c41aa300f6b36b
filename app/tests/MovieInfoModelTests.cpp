/*
 * Checks how film and credit records from the API become app models through fromDto, and what JSON
 * those models store and accept back. Each conversion draws a new id, and the stored form adds
 * only that id to the DTO's content. Reading is tested against the shared member rules in
 * MovieInfoJsonCases and against lists of wrong values. Cast and Crew equality must agree with
 * both Qt and standard hashing, so the types behave in QSet and std::unordered_set.
 */
#include "app/Models/Credits.hpp"
#include "app/Models/DtoConvertible.hpp"
#include "app/Models/MovieInfo.hpp"
#include "app/tests/MovieInfoJsonCases.hpp"

#include <QSet>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace {

using nlohmann::json;
using namespace movieinfotests;

// Fails compilation if either model stops meeting the DtoConvertible concept.
static_assert(DtoConvertible<MovieInfo>);
static_assert(DtoConvertible<Credits>);

// Sets every field, including a repeated genre, an empty genre and an image entry that is not an
// address, to show that conversion copies lists unchanged; the long popularity tests exact double
// round trips.
TVKAPI::MovieInfo fullFilm() {
    TVKAPI::MovieInfo dto;
    dto.id = 4101;
    dto.imdbId = "tt0000000";
    dto.originalTitle = "Copper Meridian (original)";
    dto.overview = "A crew of copper smugglers works one last tide.";
    dto.popularity = 41.123456789012345;
    dto.runtime = 170;
    dto.status = "Released";
    dto.title = "Copper Meridian";
    dto.genres = {{"Action", "Crime", "Action", ""}};
    dto.voteAverage = 7.9;
    dto.voteCount = 6000;
    dto.imageUrls = {{"https://i/1.jpg", " not an address "}};
    dto.videoUrls = {{"https://v/1"}};
    dto.backdropUrls = {{"https://b/1.jpg", "https://b/2.jpg"}};
    return dto;
}

// Sets only the fields every record has, leaving the optional texts and lists at their defaults so
// that conversion's fallbacks show.
TVKAPI::MovieInfo bareFilm() {
    TVKAPI::MovieInfo dto;
    dto.id = 7;
    dto.popularity = 1.5;
    dto.runtime = 95;
    dto.title = "Alone";
    dto.voteAverage = 0;
    dto.voteCount = 0;
    return dto;
}

// Drops the per-conversion id so that two conversions of the same DTO can be compared.
json withoutId(json value) {
    value.erase("id");
    return value;
}

TEST(MovieInfoModelTest, ConversionTakesEveryFieldAsItIs) {
    const auto info = MovieInfo::fromDto(fullFilm());
    EXPECT_FALSE(info.id.isNull());
    // The DTO's numeric id becomes identifier, while id is a fresh UUID.
    EXPECT_EQ(info.identifier, 4101);
    EXPECT_EQ(info.popularity, 41.123456789012345);
    EXPECT_EQ(info.runtime, 170);
    EXPECT_EQ(info.voteAverage, 7.9);
    EXPECT_EQ(info.voteCount, 6000);
    EXPECT_EQ(info.title, "Copper Meridian");
    EXPECT_EQ(info.imdbId, "tt0000000");
    EXPECT_EQ(info.originalTitle, "Copper Meridian (original)");
    EXPECT_EQ(info.overview, "A crew of copper smugglers works one last tide.");
    EXPECT_EQ(info.status, "Released");
    // Duplicates and empty entries stay; nothing is trimmed or checked.
    EXPECT_EQ(info.genres, (QStringList{"Action", "Crime", "Action", ""}));
    EXPECT_EQ(info.images, (QStringList{"https://i/1.jpg", " not an address "}));
    EXPECT_EQ(info.videos, QStringList{"https://v/1"});
    EXPECT_EQ(info.backdrops, (QStringList{"https://b/1.jpg", "https://b/2.jpg"}));
}

TEST(MovieInfoModelTest, ARecordWithoutOptionalsGivesTheTitleAsOriginalAndEmptyLists) {
    const auto info = MovieInfo::fromDto(bareFilm());
    // With no original title the title stands in; absent optional texts stay absent and are left
    // out of the stored object, while the four lists are stored as empty arrays.
    EXPECT_EQ(info.originalTitle, "Alone");
    EXPECT_EQ(info.imdbId, std::nullopt);
    EXPECT_EQ(info.overview, std::nullopt);
    EXPECT_EQ(info.status, std::nullopt);
    EXPECT_EQ(info.runtime, 95);

    const json stored = info;
    for (const char* list : {"genres", "images", "videos", "backdrops"}) {
        EXPECT_EQ(stored.at(list), json::array()) << list;
    }
    for (const char* left : {"imdbId", "overview", "status"}) {
        EXPECT_FALSE(stored.contains(left)) << left;
    }
}

TEST(MovieInfoModelTest, EachConversionMakesANewIdAndNothingElseDiffers) {
    const auto first = MovieInfo::fromDto(fullFilm());
    const auto second = MovieInfo::fromDto(fullFilm());
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(withoutId(first), withoutId(second));
}

TEST(MovieInfoModelTest, StoredFormHasEveryMemberWithItsJsonType) {
    auto info = MovieInfo::fromDto(fullFilm());
    // A fixed UUID makes the stored text exact: it is written in upper case, hyphenated, without
    // braces.
    info.id = QUuid("{1b4e28ba-2fa1-11d2-883f-0016d3cca427}");
    const json stored = info;
    EXPECT_EQ(stored, json::parse(R"json({"id":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427","identifier":4101,
                 "popularity":41.123456789012345,"runtime":170,"voteAverage":7.9,"voteCount":6000,
                 "title":"Copper Meridian","imdbId":"tt0000000","originalTitle":"Copper Meridian (original)",
                 "overview":"A crew of copper smugglers works one last tide.","status":"Released",
                 "genres":["Action","Crime","Action",""],"images":["https://i/1.jpg"," not an address "],
                 "videos":["https://v/1"],"backdrops":["https://b/1.jpg","https://b/2.jpg"]})json"));
    // Doubles come back bit for bit from the text.
    const auto back = read<MovieInfo>(json::parse(stored.dump()));
    EXPECT_EQ(back.popularity, info.popularity);
    EXPECT_EQ(back.voteAverage, info.voteAverage);
    EXPECT_EQ(back.id, info.id);
}

TEST(MovieInfoModelTest, ReadingFollowsTheMemberRules) {
    const json good = MovieInfo::fromDto(fullFilm());
    // runtime counts as optional here even though bareFilm sets it.
    checkMemberRules<MovieInfo>(good,
                                {"id", "identifier", "popularity", "voteAverage", "voteCount", "title",
                                 "originalTitle", "genres", "images", "videos", "backdrops"},
                                {"runtime", "imdbId", "overview", "status"});
}

// Each row replaces one member of a good object and must make the read throw DecodingError.
TEST(MovieInfoModelTest, ReadingRejectsValuesOfAnotherKind) {
    const json good = MovieInfo::fromDto(fullFilm());
    const struct {
        const char* member;
        json value;
    } rows[] = {
        {"identifier", 4101.5},
        {"identifier", "4101"},
        {"identifier", 9223372036854775808ULL},
        {"runtime", 170.25},
        {"runtime", "170"},
        {"voteCount", -1.5},
        {"popularity", "41"},
        {"voteAverage", json::array()},
        {"title", 1},
        {"imdbId", 1234567},
        {"genres", "Action"},
        {"genres", json::array({"Action", 3})},
        {"images", json::array({nullptr})},
        {"id", 1},
        {"id", "1b4e28ba2fa111d2883f0016d3cca427"},
        {"id", "{1b4e28ba-2fa1-11d2-883f-0016d3cca427}"},
        {"id", "1b4e28ba-2fa1-11d2-883f-0016d3cca42g"},
        {"id", " 1b4e28ba-2fa1-11d2-883f-0016d3cca427"},
        {"id", "1b4e28ba-2fa1-11d2-883f+0016d3cca427"},
        {"id", ""},
    };
    for (const auto& row : rows) {
        auto changed = good;
        changed[row.member] = row.value;
        expectReadFails<MovieInfo>(changed, std::string(row.member) + " = " + row.value.dump());
    }
}

TEST(MovieInfoModelTest, ReadingAcceptsEitherCaseOfUuidAndWholeNumbersForDoubles) {
    auto stored = json(MovieInfo::fromDto(bareFilm()));
    stored["id"] = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
    // A whole number where a double is stored is accepted and read as 41.0; a negative whole
    // voteCount is accepted too.
    stored["popularity"] = 41;
    stored["voteCount"] = -3;
    const auto lower = read<MovieInfo>(stored);
    stored["id"] = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
    const auto upper = read<MovieInfo>(stored);
    EXPECT_EQ(lower.id, upper.id);
    EXPECT_EQ(lower.id, QUuid("{1b4e28ba-2fa1-11d2-883f-0016d3cca427}"));
    EXPECT_EQ(lower.popularity, 41.0);
    EXPECT_EQ(lower.voteCount, -3);
    // Written back in upper case.
    EXPECT_EQ(json(lower).at("id"), "1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
}

TEST(MovieInfoModelTest, NullImdbIdAndMissingRuntimeReadAsAbsent) {
    auto stored = json(MovieInfo::fromDto(fullFilm()));
    // A null optional reads as absent just as a missing one does, and neither is written back.
    stored["imdbId"] = nullptr;
    stored.erase("runtime");
    const auto info = read<MovieInfo>(stored);
    EXPECT_EQ(info.imdbId, std::nullopt);
    EXPECT_EQ(info.runtime, std::nullopt);
    const json written = info;
    EXPECT_FALSE(written.contains("imdbId"));
    EXPECT_FALSE(written.contains("runtime"));
}

TEST(MovieInfoModelTest, TextsSurviveTheRoundTrip) {
    auto info = MovieInfo::fromDto(bareFilm());
    // Quotes, a backslash, CJK text, an emoji and a newline must survive dump and parse unchanged.
    info.title = QString::fromUtf8("Die \"Brücke\" \\ 橋 🎬\n");
    // A present but empty overview stays present after the round trip, which is not the same as an
    // absent one.
    info.overview = QString();
    const auto back = read<MovieInfo>(json::parse(json(info).dump()));
    EXPECT_EQ(back.title, info.title);
    ASSERT_TRUE(back.overview);
    EXPECT_TRUE(back.overview->isEmpty());
}

TVKAPI::Credits someCredits() {
    TVKAPI::Credits dto;
    // Maren Castell appears twice with different characters, and Corwin Ashby twice in crew, to
    // show that people are neither merged nor reordered.
    dto.cast = {{1, "Maren Castell", "Ruth Calloway", "https://p/1.jpg"},
                {2, "Tobiah Wrenfield", "Edmund Varga", {}},
                {1, "Maren Castell", "Narrator", {}}};
    dto.crew = {{9, "Corwin Ashby", "Director", {}}, {9, "Corwin Ashby", "Writer", "https://p/9.jpg"}};
    return dto;
}

TEST(CreditsModelTest, ConversionKeepsBothListsInOrderWithTheirIds) {
    const auto credits = Credits::fromDto(someCredits());
    EXPECT_FALSE(credits.id.isNull());
    ASSERT_EQ(credits.cast.size(), 3);
    EXPECT_EQ(credits.cast[0], (Cast{1, "Maren Castell", "Ruth Calloway", QString("https://p/1.jpg")}));
    EXPECT_EQ(credits.cast[1], (Cast{2, "Tobiah Wrenfield", "Edmund Varga", std::nullopt}));
    EXPECT_EQ(credits.cast[2], (Cast{1, "Maren Castell", "Narrator", std::nullopt}));
    ASSERT_EQ(credits.crew.size(), 2);
    EXPECT_EQ(credits.crew[0], (Crew{9, "Corwin Ashby", "Director", std::nullopt}));
    EXPECT_EQ(credits.crew[1], (Crew{9, "Corwin Ashby", "Writer", QString("https://p/9.jpg")}));

    const auto again = Credits::fromDto(someCredits());
    EXPECT_NE(again.id, credits.id);
    EXPECT_EQ(again.cast, credits.cast);
    EXPECT_EQ(again.crew, credits.crew);
}

TEST(CreditsModelTest, EmptyCreditsAreStoredWithTwoEmptyArrays) {
    // Empty credits still store both arrays, and the object holds exactly the three members id,
    // cast and crew.
    const auto credits = Credits::fromDto(TVKAPI::Credits{});
    EXPECT_TRUE(credits.cast.isEmpty());
    EXPECT_TRUE(credits.crew.isEmpty());
    const json stored = credits;
    EXPECT_EQ(stored.at("cast"), json::array());
    EXPECT_EQ(stored.at("crew"), json::array());
    EXPECT_EQ(memberNames(stored), (std::set<std::string>{"id", "cast", "crew"}));
}

TEST(CreditsModelTest, ReadingFollowsTheMemberRules) {
    const json good = Credits::fromDto(someCredits());
    // A person without an image address is stored without an imageUrl member at all.
    EXPECT_EQ(good.at("cast").at(1),
              json::parse(R"({"id":2,"name":"Tobiah Wrenfield","character":"Edmund Varga"})"));
    EXPECT_EQ(good.at("crew").at(1),
              json::parse(R"({"id":9,"name":"Corwin Ashby","job":"Writer","imageUrl":"https://p/9.jpg"})"));
    checkMemberRules<Credits>(good, {"id", "cast", "crew"}, {});
    // The checked person must hold every member, so the cast entry with an image (cast[0]) and the
    // crew entry with one (crew[1]) are used.
    checkMemberRules<Cast>(good.at("cast").at(0), {"id", "name", "character"}, {"imageUrl"});
    checkMemberRules<Crew>(good.at("crew").at(1), {"id", "name", "job"}, {"imageUrl"});
}

TEST(CreditsModelTest, OnePersonThatDoesNotReadFailsTheWholeCredits) {
    const json good = Credits::fromDto(someCredits());
    const struct {
        const char* list;
        const char* member;
        json value;
    } rows[] = {
        {"cast", "character", nullptr},  {"cast", "id", "1"},     {"crew", "job", 3},
        {"crew", "name", json::array()}, {"crew", "imageUrl", 5},
    };
    for (const auto& row : rows) {
        auto changed = good;
        // Spoils one member of the second person in a list; a single bad person must make the
        // whole Credits read fail.
        changed[row.list][1][row.member] = row.value;
        expectReadFails<Credits>(changed, std::string(row.list) + "." + row.member);
    }
    auto notPeople = good;
    notPeople["cast"] = json::array({"Maren Castell"});
    expectReadFails<Credits>(notPeople, "cast of texts");
}

TEST(CastAndCrewTest, EqualityComparesAllFourFieldsAndHashingAgrees) {
    // The same name in precomposed and decomposed Unicode form; these are different QStrings, yet
    // the row below expects equal Casts, so names compare as canonically equivalent.
    const QString precomposed = QString::fromUtf8("Ren\u00e9e");
    const QString decomposed = QString::fromUtf8("Rene\u0301e");
    ASSERT_NE(precomposed, decomposed);
    const Cast base{1, precomposed, "Role", QString("https://p/1.jpg")};
    const struct {
        const char* name;
        Cast other;
        bool equal;
    } rows[] = {
        {"same", base, true},
        {"canonically equivalent name", {1, decomposed, "Role", QString("https://p/1.jpg")}, true},
        {"other id", {2, precomposed, "Role", QString("https://p/1.jpg")}, false},
        {"other name", {1, "Renee", "Role", QString("https://p/1.jpg")}, false},
        {"other character", {1, precomposed, "Other role", QString("https://p/1.jpg")}, false},
        {"other address", {1, precomposed, "Role", QString("https://p/2.jpg")}, false},
        {"absent address", {1, precomposed, "Role", std::nullopt}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(base == row.other, row.equal);
        EXPECT_EQ(row.other == base, row.equal);
        if (row.equal) {
            // Equal values must hash alike under both qHash and std::hash, or QSet and
            // unordered_set would keep duplicates.
            EXPECT_EQ(qHash(base), qHash(row.other));
            EXPECT_EQ(std::hash<Cast>{}(base), std::hash<Cast>{}(row.other));
        }
    }

    const Cast withoutAddress{1, "A", "B", std::nullopt};
    const Cast emptyAddress{1, "A", "B", QString("")};
    // An absent address and an empty one differ, both in equality and in qHash.
    EXPECT_NE(withoutAddress, emptyAddress);
    EXPECT_NE(qHash(withoutAddress), qHash(emptyAddress));

    const Crew director{9, decomposed, "Director", std::nullopt};
    const Crew sameDirector{9, precomposed, "Director", std::nullopt};
    const Crew writer{9, precomposed, "Writer", std::nullopt};
    EXPECT_EQ(director, sameDirector);
    EXPECT_NE(director, writer);
    // director and sameDirector differ only in the normal form of the name, so each set keeps 2 of
    // the 3 entries.
    EXPECT_EQ(QSet<Crew>({director, sameDirector, writer}).size(), 2);
    EXPECT_EQ((std::unordered_set<Crew>{director, sameDirector, writer}.size()), 2u);
    EXPECT_NE((Crew{9, "A", "B", std::nullopt}), (Crew{9, "A", "B", QString("")}));
}

} // namespace
