/*
 * Checks EntityUrn, a reference stored as the text "Urn:<Type>:<ValueType>:<key>". The tests cover
 * building it from a Uuid, reading it back from text or a database value, equality and hashing,
 * and JSON. Parsing splits on colons, skips empty pieces, needs exactly four, ignores the first
 * piece, and matches the type and value-type pieces in their exact case. Round trips fail on
 * purpose for an empty key or a key containing a colon. One test joins a stored playlist id in SQL
 * to show the text form matches what the database's own joins build.
 */
#include "database/EntityUrn.hpp"

#include "database/AppDatabase.hpp"
#include "database/Uuid.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>

namespace TVKDB {
namespace {

using platform::sql::Blob;
using platform::sql::Value;

constexpr const char* lowerId = "0b6d1f8e-3c1a-4c52-9a57-0e1f7d2b9a10";

// The upper-case input is kept as lower-case text, so the reference's text matches the lower-case
// id form.
TEST(EntityUrn, AReferenceMadeFromAnIdIsTheLowerCaseTextForm) {
    auto id = *Uuid::parse("0B6D1F8E-3C1A-4C52-9A57-0E1F7D2B9A10");
    struct Case {
        EntityUrnType type;
        std::string text;
    };
    const Case cases[] = {
        {EntityUrnType::channel, std::string("Urn:Channel:Guid:") + lowerId},
        {EntityUrnType::section, std::string("Urn:Section:Guid:") + lowerId},
        {EntityUrnType::playlist, std::string("Urn:Playlist:Guid:") + lowerId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto urn = EntityUrn::fromUuid(id, c.type);
        EXPECT_EQ(urn.rawValue, lowerId);
        EXPECT_EQ(urn.valueType, EntityUrnValueType::uuid);
        EXPECT_EQ(urn.text(), c.text);
        EXPECT_EQ(urn.databaseValue(), Value(c.text));
    }
}

TEST(EntityUrn, TheTextEqualsWhatTheListJoinsBuildFromAStoredId) {
    auto db = AppDatabase::empty();
    auto id = *Uuid::parse("0B6D1F8E-3C1A-4C52-9A57-0E1F7D2B9A10");
    auto joined = db.write([&](platform::sql::Database& c) {
        c.execute("INSERT INTO DbPlaylist (Id, Name, PlaylistProcessingState) VALUES (?, 'Home', 0)", {id});
        c.execute("INSERT INTO DbLockedItem (Id, EntityUrn) VALUES (?, ?)",
                  {Uuid::random(), EntityUrn::fromUuid(id, EntityUrnType::playlist)});
        return c.fetchInt("SELECT COUNT(*) FROM DbPlaylist p JOIN DbLockedItem l ON l.EntityUrn = "
                          "'Urn:Playlist:Guid:'||p.Id");
    });
    EXPECT_EQ(joined, 1);
}

// Empty pieces are skipped, so doubled, leading and trailing colons still parse;
// "Urn:Channel:Guid:" leaves three pieces and fails. The key is taken as written and never checked
// as a UUID.
TEST(EntityUrn, ReadingTheTextForm) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<EntityUrn> expected;
    };
    const Case cases[] = {
        {"section reference", std::string("Urn:Section:Guid:") + "0B6D1F8E-3C1A-4C52-9A57-0E1F7D2B9A10",
         EntityUrn{"0B6D1F8E-3C1A-4C52-9A57-0E1F7D2B9A10", EntityUrnType::section, EntityUrnValueType::uuid}},
        {"first piece in lower case", "urn:Channel:Guid:k",
         EntityUrn{"k", EntityUrnType::channel, EntityUrnValueType::uuid}},
        {"first piece anything", "Anything:Playlist:Value:k",
         EntityUrn{"k", EntityUrnType::playlist, EntityUrnValueType::value}},
        {"type in lower case", "Urn:channel:Guid:k", std::nullopt},
        {"value type in lower case", "Urn:Channel:guid:k", std::nullopt},
        {"unknown type", "Urn:Programme:Guid:k", std::nullopt},
        {"doubled first colon", "Urn::Channel:Guid:k",
         EntityUrn{"k", EntityUrnType::channel, EntityUrnValueType::uuid}},
        {"colon at the start", ":Urn:Channel:Guid:k",
         EntityUrn{"k", EntityUrnType::channel, EntityUrnValueType::uuid}},
        {"colon at the end",
         "Urn:Channel:Guid:k:", EntityUrn{"k", EntityUrnType::channel, EntityUrnValueType::uuid}},
        {"five pieces", "Urn:Channel:Value:a:b", std::nullopt},
        {"three pieces", "Urn:Channel:Guid:", std::nullopt},
        {"null type", "Urn:null:Value:k", EntityUrn{"k", EntityUrnType::empty, EntityUrnValueType::value}},
        {"key case kept, not checked as UUID", "Urn:Channel:Guid:Not-A-Uuid",
         EntityUrn{"Not-A-Uuid", EntityUrnType::channel, EntityUrnValueType::uuid}},
        {"empty text", "", std::nullopt},
        {"only colons", "::::", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EntityUrn::fromText(c.text), c.expected);
        EXPECT_EQ(EntityUrn::fromDatabaseValue(Value(c.text)), c.expected);
    }
}

// A blob is read only as valid UTF-8: a trailing 0xff or the overlong 0xc0 0xaf makes it
// unreadable, and integers, reals and null give nullopt.
TEST(EntityUrn, OnlyTextAndValidUtf8BlobsAreRead) {
    std::string text = "Urn:Channel:Guid:k";
    auto expected = EntityUrn{"k", EntityUrnType::channel, EntityUrnValueType::uuid};
    EXPECT_EQ(EntityUrn::fromDatabaseValue(Value(Blob(text.begin(), text.end()))), expected);
    Blob invalid(text.begin(), text.end());
    invalid.push_back(0xff);
    EXPECT_EQ(EntityUrn::fromDatabaseValue(Value(invalid)), std::nullopt);
    Blob overlong = {'U', ':', 'C', 'h', 'a', 'n', 'n', 'e',  'l',
                     ':', 'V', 'a', 'l', 'u', 'e', ':', 0xc0, 0xaf};
    EXPECT_EQ(EntityUrn::fromDatabaseValue(Value(overlong)), std::nullopt);
    EXPECT_EQ(EntityUrn::fromDatabaseValue(Value(42)), std::nullopt);
    EXPECT_EQ(EntityUrn::fromDatabaseValue(Value(1.5)), std::nullopt);
    EXPECT_EQ(EntityUrn::fromDatabaseValue(Value()), std::nullopt);
}

// The empty reference and a key of "a:b" write text whose colon count does not split back into
// four pieces, so they read back as nullopt.
TEST(EntityUrn, WrittenReferencesReadBackEqualUnlessTheKeyIsEmptyOrHasAColon) {
    const EntityUrn cases[] = {
        EntityUrn::fromUuid(Uuid::random(), EntityUrnType::channel),
        EntityUrn::fromValue("Ärger im Paradies", EntityUrnType::section),
        EntityUrn{"k", EntityUrnType::empty, EntityUrnValueType::uuid},
    };
    for (const auto& urn : cases) {
        SCOPED_TRACE(urn.text());
        EXPECT_EQ(EntityUrn::fromDatabaseValue(urn.databaseValue()), urn);
    }
    EXPECT_EQ(EntityUrn::fromText(EntityUrn::empty().text()), std::nullopt);
    EXPECT_EQ(EntityUrn::fromText(EntityUrn::fromValue("a:b", EntityUrnType::channel).text()), std::nullopt);
    EXPECT_TRUE(EntityUrn::empty().isEmpty());
    EXPECT_EQ(EntityUrn::empty().valueType, EntityUrnValueType::value);
}

// The key is compared case-sensitively; the repeated `channel` collapses in the set, leaving 4
// entries.
TEST(EntityUrn, EqualityAndHashingGoByAllThreeFields) {
    auto channel = EntityUrn{"k", EntityUrnType::channel, EntityUrnValueType::uuid};
    auto section = EntityUrn{"k", EntityUrnType::section, EntityUrnValueType::uuid};
    auto value = EntityUrn{"k", EntityUrnType::channel, EntityUrnValueType::value};
    auto upper = EntityUrn{"K", EntityUrnType::channel, EntityUrnValueType::uuid};
    EXPECT_NE(channel, section);
    EXPECT_NE(channel, value);
    EXPECT_NE(channel, upper);
    EXPECT_EQ(channel, (EntityUrn{"k", EntityUrnType::channel, EntityUrnValueType::uuid}));
    std::hash<EntityUrn> hash;
    EXPECT_EQ(hash(channel), hash(EntityUrn{"k", EntityUrnType::channel, EntityUrnValueType::uuid}));
    std::unordered_set<EntityUrn> set{channel, section, value, upper, channel};
    EXPECT_EQ(set.size(), 4u);
}

// A missing key throws the json library's exception; a wrong-case type or an unknown value type
// throws std::invalid_argument.
TEST(EntityUrn, JsonFormHasThreeRequiredKeys) {
    auto urn = EntityUrn{"k", EntityUrnType::playlist, EntityUrnValueType::uuid};
    nlohmann::json json = urn;
    EXPECT_EQ(json, nlohmann::json::parse(R"({"rawValue":"k","type":"Playlist","valueType":"Guid"})"));
    EXPECT_EQ(json.get<EntityUrn>(), urn);

    EXPECT_THROW(nlohmann::json::parse(R"({"rawValue":"k","type":"Playlist"})").get<EntityUrn>(),
                 nlohmann::json::exception);
    EXPECT_THROW(
        nlohmann::json::parse(R"({"rawValue":"k","type":"playlist","valueType":"Guid"})").get<EntityUrn>(),
        std::invalid_argument);
    EXPECT_THROW(
        nlohmann::json::parse(R"({"rawValue":"k","type":"Playlist","valueType":"Uuid"})").get<EntityUrn>(),
        std::invalid_argument);
}

// Raw names are matched in their exact case; "null" maps to the empty type.
TEST(EntityUrnType, RawTextsMatchExactly) {
    EXPECT_EQ(entityUrnTypeFromRawValue("null"), EntityUrnType::empty);
    EXPECT_EQ(entityUrnTypeFromRawValue("NULL"), std::nullopt);
    EXPECT_EQ(rawValue(EntityUrnType::channel), "Channel");
    EXPECT_EQ(entityUrnValueTypeFromRawValue("Value"), EntityUrnValueType::value);
    EXPECT_EQ(entityUrnValueTypeFromRawValue("value"), std::nullopt);
}

} // namespace
} // namespace TVKDB
