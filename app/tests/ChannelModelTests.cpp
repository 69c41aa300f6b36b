/*
 * Checks the Channel model's conversions and value semantics. Channel::fromParser turns a parser
 * entry into a model. It decides from the stream address whether the entry is live, film or
 * series, and splits season and episode numbers out of series names. toDao and fromDao move a
 * model to and from the database record, and the lock state is only ever read back from the
 * record's computed value. Equality, qHash and std::hash are checked against each field of a model
 * from storedChannel, which sets every field away from its default.
 */
#include "app/Models/Channel.hpp"
#include "app/Models/RecordConversion.hpp"
#include "database/AppDatabase.hpp"
#include "database/ChannelDao.hpp"
#include "platform/sql/Record.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

using TVKDB::ChannelType;

namespace {

// Builds a parser entry with the given address and logo; order defaults to 7.
TVKParser::ParserChannel entry(std::string indexableName, std::string name, std::optional<std::string> url,
                               std::optional<std::string> logo = std::nullopt, std::int64_t order = 7) {
    TVKParser::ParserChannel channel(std::move(indexableName), std::move(name), order);
    channel.url = std::move(url);
    channel.logo = std::move(logo);
    return channel;
}

// One fromParser case: the parser name and address go in, and the expected type, indexable name,
// shown name, season and episode come out. The raw name and the address text are expected back
// unchanged.
struct TypeCase {
    const char* label;
    std::string name;
    std::optional<std::string> url;
    ChannelType type;
    const char* indexableName;
    const char* shownName;
    std::optional<std::int64_t> season;
    std::optional<std::int64_t> episode;

    // Lets gtest print a failing case by its label instead of the struct's bytes.
    friend void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.label; }
};

class ChannelFromParserTypes : public testing::TestWithParam<TypeCase> {};

TEST_P(ChannelFromParserTypes, DecidesTypeIndexableNameAndSeries) {
    const auto& c = GetParam();
    // Every case passes indexable name "tv1", so an expected "avi" for films and series shows
    // fromParser replacing it when the entry is not live.
    const auto channel = Channel::fromParser(entry("tv1", c.name, c.url));
    EXPECT_EQ(channel.channelType, c.type);
    EXPECT_EQ(channel.indexableName, QString::fromUtf8(c.indexableName));
    EXPECT_EQ(channel.name, QString::fromUtf8(c.shownName));
    EXPECT_EQ(channel.nameRaw, QString::fromStdString(c.name));
    EXPECT_EQ(channel.seasonNumber, c.season);
    EXPECT_EQ(channel.episodeNumber, c.episode);
    // An absent address is expected as empty text, the same as an empty one.
    EXPECT_EQ(channel.url, QString::fromStdString(c.url.value_or("")));
}

// The cases expect a film only for an mp4, mkv or avi extension of the address path, written all
// lower or all upper case. Mp4 and mov stay live, as does an extension that appears only in the
// query, fragment or host, or an address with a space. %2E counts as a dot, and a relative address
// or a trailing slash still counts. A series needs a film address, a non-blank title, then a
// space-separated S and E number; a parenthesised suffix is dropped, and an overflowing season
// leaves a plain film.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelFromParserTypes,
    testing::Values(
        TypeCase{"mp4", "Movie", "http://h/movie.mp4", ChannelType::vod, "avi", "Movie", {}, {}},
        TypeCase{"MP4", "Movie", "http://h/movie.MP4", ChannelType::vod, "avi", "Movie", {}, {}},
        TypeCase{"mkv", "Movie", "http://h/a/b/movie.mkv", ChannelType::vod, "avi", "Movie", {}, {}},
        TypeCase{"MKV", "Movie", "http://h/movie.MKV", ChannelType::vod, "avi", "Movie", {}, {}},
        TypeCase{"avi", "Movie", "http://h/movie.avi", ChannelType::vod, "avi", "Movie", {}, {}},
        TypeCase{"AVI", "Movie", "http://h/movie.AVI", ChannelType::vod, "avi", "Movie", {}, {}},
        TypeCase{"relative", "Movie", "movie.mp4", ChannelType::vod, "avi", "Movie", {}, {}},
        TypeCase{"trailingSlash", "Movie", "http://h/movie.mp4/", ChannelType::vod, "avi", "Movie", {}, {}},
        TypeCase{"mixedCase", "Movie", "http://h/movie.Mp4", ChannelType::live, "tv1", "Movie", {}, {}},
        TypeCase{"mov", "Movie", "http://h/movie.mov", ChannelType::live, "tv1", "Movie", {}, {}},
        TypeCase{"ts", "News", "http://h/live/u/p/1.ts", ChannelType::live, "tv1", "News", {}, {}},
        TypeCase{"extensionInQuery",
                 "News",
                 "http://h/get.php?file=movie.mkv",
                 ChannelType::live,
                 "tv1",
                 "News",
                 {},
                 {}},
        TypeCase{"extensionInFragment",
                 "News",
                 "http://h/play#movie.mp4",
                 ChannelType::live,
                 "tv1",
                 "News",
                 {},
                 {}},
        TypeCase{"dotInHostOnly", "News", "http://movie.mp4", ChannelType::live, "tv1", "News", {}, {}},
        TypeCase{"encodedDot", "Movie", "http://h/movie%2Emp4", ChannelType::vod, "avi", "Movie", {}, {}},
        TypeCase{
            "encodedSpaceAfter", "News", "http://h/movie.mp4%20", ChannelType::live, "tv1", "News", {}, {}},
        TypeCase{
            "filmNotAnAddress", "News", "http://h/my movie.mp4?x", ChannelType::live, "tv1", "News", {}, {}},
        TypeCase{"noAddress", "News", std::nullopt, ChannelType::live, "tv1", "News", {}, {}},
        TypeCase{"emptyAddress", "News", "", ChannelType::live, "tv1", "News", {}, {}},
        TypeCase{"notAnAddress", "News", "http://h/my movie.mp4", ChannelType::live, "tv1", "News", {}, {}},
        TypeCase{"episode", "Some Show S02 E05 (HD)", "http://h/e.mkv", ChannelType::tvSerie, "avi",
                 "Some Show", 2, 5},
        TypeCase{"episodeLowerCase", "Show s1 e12", "http://h/e.mp4", ChannelType::tvSerie, "avi", "Show", 1,
                 12},
        TypeCase{"liveNeverEpisode",
                 "News S01 E01",
                 "http://h/news.ts",
                 ChannelType::live,
                 "tv1",
                 "News S01 E01",
                 {},
                 {}},
        TypeCase{"seasonFirst", "S01 E02", "http://h/e.mp4", ChannelType::vod, "avi", "S01 E02", {}, {}},
        TypeCase{
            "blankSeries", "   S01 E02", "http://h/e.mp4", ChannelType::vod, "avi", "   S01 E02", {}, {}},
        TypeCase{"noSpaceBeforeE",
                 "Show S01E02",
                 "http://h/e.mp4",
                 ChannelType::vod,
                 "avi",
                 "Show S01E02",
                 {},
                 {}},
        TypeCase{"seasonTooLarge",
                 "Show S99999999999999999999 E02",
                 "http://h/e.mp4",
                 ChannelType::vod,
                 "avi",
                 "Show S99999999999999999999 E02",
                 {},
                 {}}),
    [](const testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.label); });

// Beyond the type decision, fromParser draws non-null ids and keeps the parser order (42 here). It
// also parses the logo into a URL, leaves the poster absent, and starts the channel as new, not
// favourite and unlocked.
TEST(ChannelFromParser, FillsTheRemainingFields) {
    const auto channel =
        Channel::fromParser(entry("tv1", "One", "http://h/1.ts", std::string("http://logo/1.png"), 42));
    EXPECT_FALSE(channel.id.isNull());
    EXPECT_FALSE(channel.sectionId.isNull());
    EXPECT_EQ(channel.order, 42);
    EXPECT_EQ(channel.logoURL, QUrl(QStringLiteral("http://logo/1.png")));
    EXPECT_FALSE(channel.posterURL.has_value());
    EXPECT_FALSE(channel.isFavourite);
    EXPECT_TRUE(channel.isNew);
    EXPECT_FALSE(channel.isLocked);
}

// Empty text, text with a space and no logo at all each give no logo URL, while the rest of the
// conversion goes on as normal.
TEST(ChannelFromParser, LogoThatIsNoAddressIsAbsent) {
    for (const std::optional<std::string>& logo :
         {std::optional<std::string>(""), std::optional<std::string>("a b"),
          std::optional<std::string>(std::nullopt)}) {
        const auto channel = Channel::fromParser(entry("tv1", "One", "http://h/1.ts", logo));
        EXPECT_FALSE(channel.logoURL.has_value()) << logo.value_or("<none>");
        EXPECT_EQ(channel.name, QStringLiteral("One"));
    }
}

// Two conversions of one entry must not share ids, and a channel's id differs from its section id,
// so fromParser cannot derive either from the entry alone.
TEST(ChannelFromParser, EveryConversionDrawsFreshIds) {
    const auto parsed = entry("tv1", "One", "http://h/1.ts");
    const auto first = Channel::fromParser(parsed);
    const auto second = Channel::fromParser(parsed);
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first.sectionId, second.sectionId);
    EXPECT_NE(first.id, first.sectionId);
}

// A series episode with every field set away from its default: favourite, new, poster and logo
// present, season 3, episode 4. A round trip or equality check that drops any field therefore
// shows it; isLocked keeps its default false.
Channel storedChannel() {
    Channel channel;
    channel.id = QUuid::createUuid();
    channel.indexableName = QStringLiteral("avi");
    channel.order = 12;
    channel.seasonNumber = 3;
    channel.episodeNumber = 4;
    channel.url = QStringLiteral("http://h/s03e04.mkv?token=1");
    channel.posterURL = QUrl(QStringLiteral("http://img/p.jpg"));
    channel.logoURL = QUrl(QStringLiteral("http://img/l.png"));
    channel.name = QStringLiteral("Show");
    channel.nameRaw = QStringLiteral("Show S03 E04");
    channel.isFavourite = true;
    channel.sectionId = QUuid::createUuid();
    channel.channelType = ChannelType::tvSerie;
    channel.isNew = true;
    return channel;
}

// A record written by insert and read back by key must give back an equal model.
TEST(ChannelRecord, RoundTripsThroughTheDatabase) {
    auto database = TVKDB::AppDatabase::empty();
    const auto channel = storedChannel();
    const auto record = channel.toDao();
    // toDao leaves the computed lock value absent, so the insert writes no lock state.
    EXPECT_FALSE(record.isLocked.value.has_value());
    // A playlist, and a section whose id is the channel's section id as lowercase text, are
    // written first in the same write, giving the channel row a section to belong to.
    database.write([&](platform::sql::Database& c) {
        c.execute("INSERT INTO DbPlaylist(Id,Name,PlaylistProcessingState) VALUES ('p','p',0)");
        c.execute("INSERT INTO DbSection(Id,Name,[Order],PlaylistId) VALUES (?,'s',0,'p')",
                  {RecordConversion::lowercaseText(channel.sectionId)});
        platform::sql::insert(c, record);
    });
    const auto read = database.read([&](platform::sql::Database& c) {
        return platform::sql::fetchByKey<TVKDB::ChannelDao>(c, record.id);
    });
    ASSERT_TRUE(read.has_value());
    // Reading by key leaves the lock value absent too, and fromDao turns that into an unlocked
    // channel equal to the stored one.
    EXPECT_FALSE(read->isLocked.value.has_value());
    EXPECT_EQ(Channel::fromDao(*read), channel);
}

// fromDao reads isLocked from the record's computed value, with absent counting as unlocked. toDao
// never carries the value back, even for a locked model.
TEST(ChannelRecord, LockStateComesOnlyFromTheComputedValue) {
    auto record = storedChannel().toDao();
    EXPECT_FALSE(Channel::fromDao(record).isLocked);
    record.isLocked.value = false;
    EXPECT_FALSE(Channel::fromDao(record).isLocked);
    record.isLocked.value = true;
    EXPECT_TRUE(Channel::fromDao(record).isLocked);
    EXPECT_FALSE(Channel::fromDao(record).toDao().isLocked.value.has_value());
}

// Poster and logo texts that do not parse as addresses become absent, while the stream address
// stays text and is kept as stored.
TEST(ChannelRecord, PictureTextsThatAreNoAddressesAreAbsent) {
    auto record = storedChannel().toDao();
    record.posterUrl = "not an address";
    record.logoUrl = "";
    const auto channel = Channel::fromDao(record);
    EXPECT_FALSE(channel.posterURL.has_value());
    EXPECT_FALSE(channel.logoURL.has_value());
    EXPECT_EQ(channel.url, QStringLiteral("http://h/s03e04.mkv?token=1"));
}

// An rtsp address with a space is not a parseable address, yet the record keeps it verbatim; the
// entry stays live and keeps its parser indexable name.
TEST(ChannelRecord, FromParsedEntryKeepsAnUnparseableStreamText) {
    const auto record = Channel::fromParser(entry("tv1", "N", "rtsp://h/a b")).toDao();
    EXPECT_EQ(record.url, "rtsp://h/a b");
    EXPECT_EQ(record.channelType, ChannelType::live);
    EXPECT_EQ(record.indexableName, "tv1");
    EXPECT_TRUE(record.isNew);
}

// The URN is "Urn:Channel:Guid:" followed by the id in lowercase without braces, as the mixed-case
// id here shows.
TEST(ChannelEntityUrn, IsTheChannelReferenceOfTheLowerCaseId) {
    auto channel = storedChannel();
    channel.id = QUuid(QStringLiteral("{6F1C2B1E-0A4B-4C1D-9E2F-ABCDEF012345}"));
    EXPECT_EQ(channel.entityUrn().text(), "Urn:Channel:Guid:6f1c2b1e-0a4b-4c1d-9e2f-abcdef012345");
}

using ChannelChange = std::function<void(Channel&)>;

// Each parameter pairs a field's name, used as the test name, with a change to that one field.
class ChannelEquality : public testing::TestWithParam<std::pair<const char*, ChannelChange>> {};

TEST_P(ChannelEquality, EveryFieldTakesPart) {
    const auto original = storedChannel();
    auto changed = original;
    // Applies the single-field change to a copy of the stored channel.
    GetParam().second(changed);
    EXPECT_NE(changed, original);
    // The hash must differ for each of these changes too, so qHash has to take in every field that
    // equality compares.
    EXPECT_NE(qHash(changed), qHash(original));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ChannelEquality,
    testing::
        Values(std::pair<const char*, ChannelChange>{"id",
                                                     [](Channel& c) {
                                                         c.id = QUuid::createUuid();
                                                     }},
               std::pair<const char*, ChannelChange>{"indexableName",
                                                     [](Channel& c) {
                                                         c.indexableName = "ext";
                                                     }},
               std::pair<const char*, ChannelChange>{"order",
                                                     [](Channel& c) {
                                                         c.order = 13;
                                                     }},
               std::pair<const char*, ChannelChange>{"seasonNumber",
                                                     [](Channel& c) {
                                                         // From 3 to absent, not to another number.
                                                         c.seasonNumber.reset();
                                                     }},
               std::pair<const char*, ChannelChange>{"episodeNumber",
                                                     [](Channel& c) {
                                                         c.episodeNumber = 5;
                                                     }},
               std::pair<const char*, ChannelChange>{"url",
                                                     [](Channel& c) {
                                                         c.url = "http://h/other.mkv";
                                                     }},
               std::pair<const char*, ChannelChange>{"posterURL",
                                                     [](Channel& c) {
                                                         // From present to absent.
                                                         c.posterURL.reset();
                                                     }},
               std::pair<const char*, ChannelChange>{"logoURL",
                                                     [](Channel& c) {
                                                         c.logoURL = QUrl("http://img/x.png");
                                                     }},
               std::pair<const char*, ChannelChange>{"name",
                                                     [](Channel& c) {
                                                         c.name = "Other";
                                                     }},
               std::pair<const char*, ChannelChange>{"nameRaw",
                                                     [](Channel& c) {
                                                         c.nameRaw = "Other S01 E01";
                                                     }},
               std::pair<const char*, ChannelChange>{"isFavourite",
                                                     [](Channel& c) {
                                                         c.isFavourite = false;
                                                     }},
               std::pair<
                   const char*, ChannelChange>{"sectionId",
                                               [](Channel& c) {
                                                   c.sectionId = QUuid::createUuid();
                                               }},
               std::
                   pair<
                       const char*, ChannelChange>{"channelType",
                                                   [](Channel& c) {
                                                       c.channelType = ChannelType::vod;
                                                   }},
               std::
                   pair<
                       const char*,
                       ChannelChange>{"isNew",
                                      [](Channel& c) {
                                          c.isNew = false;
                                      }},
               std::
                   pair<
                       const char*,
                       ChannelChange>{"isLocked",
                                      [](Channel& c) {
                                          // isLocked takes part in equality even though toDao does
                                          // not store it.
                                          c.isLocked = true;
                                      }}),
    [](const auto& info) { return std::string(info.param.first); });

// A copy is equal, and qHash and std::hash each agree on it, so both kinds of hash container see
// copies as one key.
TEST(ChannelEquality, EqualValuesHashAlike) {
    const auto channel = storedChannel();
    const auto copy = channel;
    EXPECT_EQ(copy, channel);
    EXPECT_EQ(qHash(copy), qHash(channel));
    EXPECT_EQ(std::hash<Channel>{}(copy), std::hash<Channel>{}(channel));
}

// An absent season and a season of 0 must compare and hash apart, so an optional cannot be folded
// into its value_or default.
TEST(ChannelEquality, AbsentOptionalDiffersFromPresentDefault) {
    auto withoutSeason = storedChannel();
    withoutSeason.seasonNumber.reset();
    auto withZeroSeason = withoutSeason;
    withZeroSeason.seasonNumber = 0;
    EXPECT_NE(withoutSeason, withZeroSeason);
    EXPECT_NE(qHash(withoutSeason), qHash(withZeroSeason));
}

} // namespace
