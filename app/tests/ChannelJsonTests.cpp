/*
 * Tests the JSON form of Channel through nlohmann's conversions: a Json is built from a Channel
 * and read back with get<Channel>. film() fills every required field with values that stress the
 * encoding and leaves the season, episode and poster fields unset. The tests check which keys are
 * written and in what form, that every field round-trips through JSON text, and which inputs the
 * reader tolerates. A table of malformed inputs must each throw ChannelJson::DecodingError, and
 * the error text must name the bad key without its value.
 */
#include "app/Models/Channel.hpp"
#include "app/Models/ChannelJson.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>

namespace {

using Json = nlohmann::json;

Channel film() {
    Channel channel;
    channel.id = QUuid(QStringLiteral("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}"));
    channel.indexableName = QStringLiteral("avi");
    // 2^53 is 9007199254740992, so this order round-trips only if it stays an integer the whole
    // way through.
    channel.order = 9007199254740993; // beyond a double's exact integers
    channel.url = QStringLiteral("http://h/movie.mkv");
    channel.logoURL = QUrl(QStringLiteral("http://img/logo.png"));
    // Quotes and a non-ASCII letter, so the name needs escaping in the JSON text.
    channel.name = QStringLiteral("Film \"quoted\" ü");
    channel.nameRaw = channel.name;
    channel.isFavourite = true;
    channel.sectionId = QUuid(QStringLiteral("{ffffffff-0000-4000-8000-000000000001}"));
    channel.channelType = TVKDB::ChannelType::vod;
    channel.isNew = true;
    channel.isLocked = false;
    return channel;
}

TEST(ChannelJson, WritesTheFieldNamesAndOnlyPresentOptionals) {
    const Json json = film();
    std::set<std::string> keys;
    for (const auto& item : json.items()) {
        keys.insert(item.key());
    }
    // Exactly twelve keys: the unset season, episode and poster fields are left out rather than
    // written as null.
    EXPECT_EQ(keys,
              (std::set<std::string>{"id", "indexableName", "order", "url", "logoURL", "name", "nameRaw",
                                     "isFavourite", "sectionId", "channelType", "isNew", "isLocked"}));
    // Ids are written in upper case without braces.
    EXPECT_EQ(json["id"], "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    EXPECT_EQ(json["sectionId"], "FFFFFFFF-0000-4000-8000-000000000001");
    // The type is written as a number; vod is 1.
    EXPECT_EQ(json["channelType"], 1);
    EXPECT_EQ(json["logoURL"], "http://img/logo.png");
    // Flags stay JSON booleans; a number in their place is rejected in the table below.
    EXPECT_TRUE(json["isFavourite"].is_boolean());
}

TEST(ChannelJson, RoundTripsEveryField) {
    auto channel = film();
    // Season zero checks that a present optional holding 0 is kept, not dropped.
    channel.seasonNumber = 0;
    channel.episodeNumber = 12;
    channel.posterURL = QUrl(QStringLiteral("https://img/p.jpg?w=300"));
    channel.channelType = TVKDB::ChannelType::tvSerie;
    channel.isLocked = true;
    const Json json = channel;
    // Dumped to text and parsed again, so the large order and the escaped name must survive
    // serialisation too.
    EXPECT_EQ(Json::parse(json.dump()).get<Channel>(), channel);
    EXPECT_EQ(Json(film()).get<Channel>(), film());
}

TEST(ChannelJson, ReadsIdentifiersInEitherCaseAndNullOptionalsAsAbsent) {
    Json json = film();
    // The writer uses upper case, but the reader takes lower case as well.
    json["id"] = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
    // A null optional reads as absent, and an unknown key is ignored.
    json["seasonNumber"] = nullptr;
    json["unknown"] = "ignored";
    const auto channel = json.get<Channel>();
    EXPECT_EQ(channel.id, film().id);
    EXPECT_FALSE(channel.seasonNumber.has_value());
}

// One malformed input: change breaks a single rule in a valid encoding, and label names the
// generated test and is what PrintTo shows in failure output.
struct BadCase {
    const char* label;
    std::function<void(Json&)> change;

    friend void PrintTo(const BadCase& c, std::ostream* out) { *out << c.label; }
};

class ChannelJsonRejects : public testing::TestWithParam<BadCase> {};

TEST_P(ChannelJsonRejects, WithADecodingError) {
    Json json = film();
    // Each case starts from a fresh valid encoding, so the error can only come from its one
    // change.
    GetParam().change(json);
    EXPECT_THROW(json.get<Channel>(), ChannelJson::DecodingError);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChannelJsonRejects,
                         testing::Values(BadCase{"missingId",
                                                 [](Json& j) {
                                                     j.erase("id");
                                                 }},
                                         BadCase{"bracedId",
                                                 [](Json& j) {
                                                     // Braces are refused, even though either letter case
                                                     // is accepted.
                                                     j["id"] = "{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}";
                                                 }},
                                         BadCase{"missingName",
                                                 [](Json& j) {
                                                     j.erase("name");
                                                 }},
                                         BadCase{"missingIsLocked",
                                                 [](Json& j) {
                                                     j.erase("isLocked");
                                                 }},
                                         BadCase{"missingUrl",
                                                 [](Json& j) {
                                                     j.erase("url");
                                                 }},
                                         BadCase{"orderAsText",
                                                 [](Json& j) {
                                                     // order must be an integral JSON number in range:
                                                     // text, a fraction and the largest unsigned 64-bit
                                                     // value are all refused.
                                                     j["order"] = "1";
                                                 }},
                                         BadCase{"orderFraction",
                                                 [](Json& j) {
                                                     j["order"] = 1.5;
                                                 }},
                                         BadCase{"orderTooLarge",
                                                 [](Json& j) {
                                                     j["order"] = 18446744073709551615ULL;
                                                 }},
                                         BadCase{"flagAsNumber",
                                                 [](Json& j) {
                                                     j["isNew"] = 1;
                                                 }},
                                         BadCase{"unknownType",
                                                 [](Json& j) {
                                                     // 3 matches no channel type.
                                                     j["channelType"] = 3;
                                                 }},
                                         BadCase{"typeAsText",
                                                 [](Json& j) {
                                                     j["channelType"] = "vod";
                                                 }},
                                         BadCase{"seasonAsText",
                                                 [](Json& j) {
                                                     j["seasonNumber"] = "1";
                                                 }},
                                         BadCase{"logoNotAnAddress",
                                                 [](Json& j) {
                                                     // A string with a space is not accepted as an
                                                     // address.
                                                     j["logoURL"] = "a b";
                                                 }},
                                         BadCase{"notAnObject",
                                                 [](Json& j) {
                                                     // The whole document is an array, not an object.
                                                     j = Json::array();
                                                 }}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ChannelJson, ErrorTextNamesTheKeyButNoValue) {
    Json json = film();
    // Not a UUID, so decoding fails on this key; the value carries credentials that must not reach
    // the message.
    json["sectionId"] = "http://user:secret@h/";
    try {
        json.get<Channel>();
        FAIL() << "decoded";
    } catch (const ChannelJson::DecodingError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("sectionId"), std::string::npos);
        EXPECT_EQ(text.find("secret"), std::string::npos);
    }
}

} // namespace
