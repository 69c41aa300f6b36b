/*
 * Tests for Uuid: parsing accepts only the 36-character hyphenated form in any letter case, text
 * output comes in lower and upper case, random values carry the version 4 and variant bits, and
 * database storage writes lowercase text while reading either case.
 */
#include "database/Uuid.hpp"

#include "platform/sql/Database.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unordered_set>

namespace TVKDB {
namespace {

// Rejected forms: no hyphens, braces, one digit short or one too many, a hyphen moved by one
// place, a non-hex letter, a space instead of a hyphen, and the empty string.
TEST(Uuid, ParsesOnlyTheHyphenatedFormInEitherCase) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"0b6d1f8e-3c1a-4c52-9a57-0e1f7d2b9a10", true},  {"0B6D1F8E-3C1A-4C52-9A57-0E1F7D2B9A10", true},
        {"0b6D1f8E-3c1A-4c52-9A57-0e1F7d2B9a10", true},  {"00000000-0000-0000-0000-000000000000", true},
        {"0b6d1f8e3c1a4c529a570e1f7d2b9a10", false},     {"{0b6d1f8e-3c1a-4c52-9a57-0e1f7d2b9a10}", false},
        {"0b6d1f8e-3c1a-4c52-9a57-0e1f7d2b9a1", false},  {"0b6d1f8e-3c1a-4c52-9a57-0e1f7d2b9a100", false},
        {"0b6d1f8e-3c1a4-c52-9a57-0e1f7d2b9a10", false}, {"0b6d1f8g-3c1a-4c52-9a57-0e1f7d2b9a10", false},
        {"0b6d1f8e 3c1a-4c52-9a57-0e1f7d2b9a10", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Uuid::parse(c.text).has_value(), c.valid);
    }
}

TEST(Uuid, TextFormsRoundTrip) {
    auto uuid = *Uuid::parse("0B6D1F8E-3C1A-4C52-9A57-0E1F7D2B9A10");
    EXPECT_EQ(uuid.lowercaseString(), "0b6d1f8e-3c1a-4c52-9a57-0e1f7d2b9a10");
    EXPECT_EQ(uuid.uppercaseString(), "0B6D1F8E-3C1A-4C52-9A57-0E1F7D2B9A10");
    EXPECT_EQ(Uuid::parse(uuid.lowercaseString()), uuid);
    EXPECT_EQ(Uuid().lowercaseString(), "00000000-0000-0000-0000-000000000000");
}

TEST(Uuid, RandomUuidsAreVersionFourAndDistinct) {
    std::unordered_set<Uuid> seen;
    for (int i = 0; i < 1000; ++i) {
        auto uuid = Uuid::random();
        // The high nibble of byte 6 is the version (4) and the top two bits of byte 8 must be 10,
        // the RFC 4122 variant; the hash set also catches any repeat among the 1000 draws.
        EXPECT_EQ(uuid.bytes()[6] >> 4, 4);
        EXPECT_EQ(uuid.bytes()[8] & 0xc0, 0x80);
        EXPECT_TRUE(seen.insert(uuid).second);
    }
}

TEST(Uuid, StoredAsLowerCaseTextAndReadFromEitherCase) {
    platform::sql::Database db(":memory:", {}, platform::sql::Database::Role::serial);
    db.execute("CREATE TABLE t (id TEXT)");
    auto uuid = *Uuid::parse("0B6D1F8E-3C1A-4C52-9A57-0E1F7D2B9A10");
    db.execute("INSERT INTO t VALUES (?)", {uuid});
    EXPECT_EQ(db.fetchOne<std::string>("SELECT id FROM t"), "0b6d1f8e-3c1a-4c52-9a57-0e1f7d2b9a10");
    // Upper-casing inside SQL checks that reading accepts uppercase text; an integer or non-UUID
    // text decodes to nullopt rather than throwing.
    db.execute("UPDATE t SET id = upper(id)");
    EXPECT_EQ(db.fetchOne<Uuid>("SELECT id FROM t"), uuid);
    EXPECT_EQ(Uuid::fromDatabaseValue(platform::sql::Value(42)), std::nullopt);
    EXPECT_EQ(Uuid::fromDatabaseValue(platform::sql::Value("not a uuid")), std::nullopt);
}

} // namespace
} // namespace TVKDB
