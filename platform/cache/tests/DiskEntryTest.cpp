/*
 * Checks DiskEntry's text form. Encoding then decoding gives back an equal entry for many kinds of
 * keys, expiries and values. Value bytes that are not UTF-8 are replaced rather than refused.
 * Malformed or incomplete text is refused as undecodable, and a null value is accepted.
 */
#include "platform/cache/DiskEntry.hpp"

#include "platform/cache/CacheError.hpp"

#include <gtest/gtest.h>

namespace platform::cache {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using nlohmann::json;
using TimePoint = Expiry::TimePoint;

TEST(DiskEntry, RoundTrips) {
    // The cases cover an absent expiry, an empty key, a negative expiry, a key with path
    // separators, and a key with an embedded zero byte. That last one needs the s suffix so its
    // length reaches past the zero.
    const DiskEntry entries[] = {
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301", std::nullopt,
         json{{"object", {{"title", "Copper Meridian"}}}}},
        {"", TimePoint(1'700'000'000'123ms), json::array({1, 2, 3})},
        {"Zo\xc3\xab \xf0\x9f\x8e\xac / ../etc", TimePoint(-86'400'000ms), nullptr},
        // A Latin-1 name from a playlist is no UTF-8; it must still match itself on reading.
        {"Caf\xe9 \xff\x00x"s, TimePoint(0ms), "value"},
    };
    for (const DiskEntry& entry : entries) {
        const std::string text = entry.encode();
        EXPECT_EQ(DiskEntry::decode(text), entry) << text;
    }
}

TEST(DiskEntry, ValueBytesThatAreNoUtf8AreReplacedNotRefused) {
    const DiskEntry entry{"key", std::nullopt, json{{"name", "Caf\xe9"}}};
    const DiskEntry decoded = DiskEntry::decode(entry.encode());
    EXPECT_EQ(decoded.value["name"], "Caf\xef\xbf\xbd");
}

TEST(DiskEntry, RefusesTextThatIsNoEntry) {
    const DiskEntry valid{"key", TimePoint(5ms), json{{"object", 1}}};
    const std::string whole = valid.encode();
    // The cases refuse wrong top-level types, a missing or non-string key, and both key and
    // keyBytes at once. They also refuse keyBytes of odd length, non-hex or upper case, a missing
    // expiry, a text or fractional expiry, an expiry too large in magnitude, and a missing value.
    const std::string cases[] = {
        "",
        "not json",
        whole.substr(0, whole.size() / 2), // a half-written file
        "[]",
        "\"text\"",
        "{}",
        R"({"expiry":null,"value":1})",
        R"({"key":7,"expiry":null,"value":1})",
        R"({"key":"a","keyBytes":"61","expiry":null,"value":1})",
        R"({"keyBytes":"6","expiry":null,"value":1})",
        R"({"keyBytes":"zz","expiry":null,"value":1})",
        R"({"keyBytes":"6A","expiry":null,"value":1})", // upper case is not what is written
        R"({"key":"a","value":1})",
        R"({"key":"a","expiry":"2024-01-01","value":1})",
        R"({"key":"a","expiry":1.5,"value":1})",
        R"({"key":"a","expiry":18446744073709551615,"value":1})",
        R"({"key":"a","expiry":-9223372036854775808,"value":1})",
        R"({"key":"a","expiry":null})",
    };
    for (const std::string& text : cases) {
        try {
            (void)DiskEntry::decode(text);
            // ADD_FAILURE does not stop the loop, so every remaining case is still tried.
            ADD_FAILURE() << "decoded: " << text;
        } catch (const CacheError& error) {
            // Any exception other than CacheError escapes the loop and fails the test.
            EXPECT_EQ(error.kind(), CacheError::Kind::undecodable) << text;
        }
    }
}

TEST(DiskEntry, AcceptsANullValue) {
    // A null value is accepted, unlike a missing value member, which the cases above refuse.
    const DiskEntry entry = DiskEntry::decode(R"({"key":"a","expiry":null,"value":null})");
    EXPECT_EQ(entry.key, "a");
    EXPECT_EQ(entry.expiry, std::nullopt);
    EXPECT_TRUE(entry.value.is_null());
}

} // namespace
} // namespace platform::cache
