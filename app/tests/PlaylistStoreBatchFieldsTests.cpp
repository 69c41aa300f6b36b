/*
 * Checks, one parsed entry at a time, how PlaylistStoreBatch::convert turns a parser channel in a
 * one-section playlist into a stored channel record. Each FieldsCase pairs an entry with the
 * record it must become. The entry side is its key, raw name, address and logo. The record side is
 * its kind, names, address, logo and season and episode numbers. The single parameterised test
 * builds the section, converts it and compares every field. The cases cover live streams, films,
 * episodes, non-ASCII and invalid UTF-8 text, and addresses and logos that are malformed, relative
 * or in need of normalising.
 */
#include "app/Stores/PlaylistStoreBatch.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

using TVKDB::ChannelType;

namespace {

// One parsed entry and the channel record the batch makes of it.
struct FieldsCase {
    // Printed by PrintTo and used as the generated test name, so it must be a unique name that
    // gtest accepts.
    const char* label;
    // The entry's guide key as the parser gives it. It is stored unchanged for live records, while
    // every film and episode case expects it replaced by "avi".
    std::string indexableName;
    std::string nameRaw;
    std::optional<std::string> url;
    // An empty string is expected to store no logo at all, as in the filmRelative and episode
    // cases.
    std::optional<std::string> logo;
    ChannelType type;
    // The fields from here on are the expected record. storedName differs from storedNameRaw only
    // for episodes, where the season and episode suffix is cut off.
    std::string storedIndexableName;
    std::string storedName;
    std::string storedNameRaw;
    // The entry's address kept as given, even with non-ASCII characters or a space. An absent
    // address is stored as an empty string.
    std::string storedUrl;
    std::optional<std::string> storedLogo;
    // Set only for tvSerie records. For example, "Show 12 S01 E02 (5)" gives season 1, episode 2
    // and the name "Show 12". A live entry named the same way keeps both empty.
    std::optional<std::int64_t> season;
    std::optional<std::int64_t> episode;

    // Lets gtest print a failing parameter by its label instead of dumping its bytes.
    friend void PrintTo(const FieldsCase& c, std::ostream* out) { *out << c.label; }
};

class PlaylistStoreBatchFields : public testing::TestWithParam<FieldsCase> {};

TEST_P(PlaylistStoreBatchFields, RecordOfEachKindOfEntry) {
    const auto& c = GetParam();
    // The third argument is the entry's order, which the record must keep as 31 whatever order the
    // section has.
    TVKParser::ParserChannel entry(c.indexableName, c.nameRaw, 31);
    entry.url = c.url;
    entry.logo = c.logo;
    TVKParser::ParserSection section;
    section.order = 5;
    section.name = "Group";
    section.channels = {entry};
    // The playlist id is random each run. The assertions depend only on the links between the
    // records produced.
    const auto batch = PlaylistStoreBatch::convert({section}, TVKDB::Uuid::random());

    ASSERT_EQ(batch.channels.size(), 1u);
    const auto& record = batch.channels[0];
    EXPECT_EQ(record.channelType, c.type);
    EXPECT_EQ(record.indexableName, c.storedIndexableName);
    EXPECT_EQ(record.name, c.storedName);
    EXPECT_EQ(record.nameRaw, c.storedNameRaw);
    EXPECT_EQ(record.url, c.storedUrl);
    EXPECT_EQ(record.logoUrl, c.storedLogo);
    EXPECT_EQ(record.seasonNumber, c.season);
    EXPECT_EQ(record.episodeNumber, c.episode);
    EXPECT_EQ(record.order, 31);
    // The parser never supplies these fields, so the conversion must leave them at their defaults:
    // no poster, not a favourite, marked new, lock state unset.
    EXPECT_FALSE(record.posterUrl.has_value());
    EXPECT_FALSE(record.isFavourite);
    EXPECT_TRUE(record.isNew);
    EXPECT_FALSE(record.isLocked.value.has_value());
    // Every record must point at the one section record from the same batch and carry an id of its
    // own.
    EXPECT_EQ(record.sectionId, batch.sections.at(0).id);
    EXPECT_NE(record.id, record.sectionId);
}

// Held as a std::string so the invalidUtf8 case can concatenate it with literals.
const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD, what an invalid UTF-8 byte becomes

// The kind follows the address path, not the name. A .ts address or no address stays live. A film
// extension gives vod even when the address is relative, percent-encoded or followed by a port and
// query. A space in the address, an extension only in the query, or ".Mp4" keeps the entry live,
// though ".AVI" counts. Logos get a lower-case scheme and host, an ASCII host and expanded short
// IPv4. They also lose leading port zeros and get non-ASCII path bytes percent-encoded. Dot
// segments and relative logos are kept, and a logo with a space is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaylistStoreBatchFields,
    testing::Values(
        FieldsCase{"live", "channel1.tv", "Channel 1 HD", "http://panel.example.com:8080/live/u/p/1.ts",
                   "http://logos.example.com/1.png", ChannelType::live, "channel1.tv", "Channel 1 HD",
                   "Channel 1 HD", "http://panel.example.com:8080/live/u/p/1.ts",
                   "http://logos.example.com/1.png", std::nullopt, std::nullopt},
        FieldsCase{"liveNoGuideKey", "ext", "Radio", "http://h/radio.aac", std::nullopt, ChannelType::live,
                   "ext", "Radio", "Radio", "http://h/radio.aac", std::nullopt, std::nullopt, std::nullopt},
        FieldsCase{"film", "ext", "Film 7 (2019)", "http://panel.example.com:8080/movie/u/p/7.mp4",
                   "http://posters.example.com/7.jpg", ChannelType::vod, "avi", "Film 7 (2019)",
                   "Film 7 (2019)", "http://panel.example.com:8080/movie/u/p/7.mp4",
                   "http://posters.example.com/7.jpg", std::nullopt, std::nullopt},
        FieldsCase{"filmWithGuideKey", "film.tv", "Film", "http://h/a/b/film.AVI", std::nullopt,
                   ChannelType::vod, "avi", "Film", "Film", "http://h/a/b/film.AVI", std::nullopt,
                   std::nullopt, std::nullopt},
        FieldsCase{"filmRelative", "ext", "Film", "film.mkv", "", ChannelType::vod, "avi", "Film", "Film",
                   "film.mkv", std::nullopt, std::nullopt, std::nullopt},
        FieldsCase{"filmEncodedDot", "ext", "Film", "http://h/film%2Emp4", std::nullopt, ChannelType::vod,
                   "avi", "Film", "Film", "http://h/film%2Emp4", std::nullopt, std::nullopt, std::nullopt},
        FieldsCase{"filmWithPortAndQuery", "ext", "Film", "https://h.example:8443/f/9.mkv?token=a1&x=2",
                   std::nullopt, ChannelType::vod, "avi", "Film", "Film",
                   "https://h.example:8443/f/9.mkv?token=a1&x=2", std::nullopt, std::nullopt, std::nullopt},
        FieldsCase{"episode", "ext", "Show 12 S01 E02 (5)", "http://panel.example.com:8080/series/u/p/5.mkv",
                   "", ChannelType::tvSerie, "avi", "Show 12", "Show 12 S01 E02 (5)",
                   "http://panel.example.com:8080/series/u/p/5.mkv", std::nullopt, 1, 2},
        FieldsCase{"episodeNonAscii", "ext", "Café Ünïcode s02 e10", "http://h/é/ep.mp4", std::nullopt,
                   ChannelType::tvSerie, "avi", "Café Ünïcode", "Café Ünïcode s02 e10", "http://h/é/ep.mp4",
                   std::nullopt, 2, 10},
        FieldsCase{"liveNamedLikeEpisode", "news.tv", "News S01 E01", "http://h/news.ts", std::nullopt,
                   ChannelType::live, "news.tv", "News S01 E01", "News S01 E01", "http://h/news.ts",
                   std::nullopt, std::nullopt, std::nullopt},
        FieldsCase{"liveNonAscii", "télé.fr", "Télé 電視 HD", "http://h/live/é.ts", "http://h/é.png",
                   ChannelType::live, "télé.fr", "Télé 電視 HD", "Télé 電視 HD", "http://h/live/é.ts",
                   "http://h/%C3%A9.png", std::nullopt, std::nullopt},
        FieldsCase{"invalidUtf8", "k\xff", "Bad \xff name", "http://h/\xff.ts", std::nullopt,
                   ChannelType::live, "k" + replacement, "Bad " + replacement + " name",
                   "Bad " + replacement + " name", "http://h/" + replacement + ".ts", std::nullopt,
                   std::nullopt, std::nullopt},
        FieldsCase{"filmNotAnAddress", "ext", "Film", "http://h/my film.mp4", std::nullopt, ChannelType::live,
                   "ext", "Film", "Film", "http://h/my film.mp4", std::nullopt, std::nullopt, std::nullopt},
        FieldsCase{"extensionInQuery", "ext", "Film", "http://h/get.php?f=a.mp4", std::nullopt,
                   ChannelType::live, "ext", "Film", "Film", "http://h/get.php?f=a.mp4", std::nullopt,
                   std::nullopt, std::nullopt},
        FieldsCase{"mixedCaseExtension", "ext", "Film", "http://h/a.Mp4", std::nullopt, ChannelType::live,
                   "ext", "Film", "Film", "http://h/a.Mp4", std::nullopt, std::nullopt, std::nullopt},
        FieldsCase{"noAddress", "x.tv", "Nothing", std::nullopt, std::nullopt, ChannelType::live, "x.tv",
                   "Nothing", "Nothing", "", std::nullopt, std::nullopt, std::nullopt},
        FieldsCase{"emptyAddress", "x.tv", "Nothing", "", std::nullopt, ChannelType::live, "x.tv", "Nothing",
                   "Nothing", "", std::nullopt, std::nullopt, std::nullopt},
        FieldsCase{"logoUpperCaseSchemeAndHost", "x.tv", "L", "http://h/1.ts",
                   "HTTP://Logos.Example.COM/A.png", ChannelType::live, "x.tv", "L", "L", "http://h/1.ts",
                   "http://logos.example.com/A.png", std::nullopt, std::nullopt},
        FieldsCase{"logoInternationalHost", "x.tv", "L", "http://h/1.ts", "http://bücher.example/x.png",
                   ChannelType::live, "x.tv", "L", "L", "http://h/1.ts", "http://xn--bcher-kva.example/x.png",
                   std::nullopt, std::nullopt},
        FieldsCase{"logoWithSpace", "x.tv", "L", "http://h/1.ts", "http://h/a b.png", ChannelType::live,
                   "x.tv", "L", "L", "http://h/1.ts", std::nullopt, std::nullopt, std::nullopt},
        FieldsCase{"logoShortIpv4", "x.tv", "L", "http://h/1.ts", "http://127.1/x.png", ChannelType::live,
                   "x.tv", "L", "L", "http://h/1.ts", "http://127.0.0.1/x.png", std::nullopt, std::nullopt},
        FieldsCase{"logoPortWithLeadingZero", "x.tv", "L", "http://h/1.ts", "http://h:08080/x.png",
                   ChannelType::live, "x.tv", "L", "L", "http://h/1.ts", "http://h:8080/x.png", std::nullopt,
                   std::nullopt},
        FieldsCase{"logoDotSegments", "x.tv", "L", "http://h/1.ts", "http://h/a/../b/./c.png",
                   ChannelType::live, "x.tv", "L", "L", "http://h/1.ts", "http://h/a/../b/./c.png",
                   std::nullopt, std::nullopt},
        FieldsCase{"logoRelative", "x.tv", "L", "http://h/1.ts", "logos/1.png", ChannelType::live, "x.tv",
                   "L", "L", "http://h/1.ts", "logos/1.png", std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<FieldsCase>& info) { return std::string(info.param.label); });

} // namespace
