/*
 * Turns a DiskEntry into one JSON object and back. The object holds the key as text under key, or
 * as hexadecimal bytes under keyBytes when the key is no valid UTF-8. It also holds the expiry as
 * milliseconds since the epoch (or null) and the value. decode accepts exactly this form and
 * throws CacheError (undecodable) on anything else.
 */
#include "platform/cache/DiskEntry.hpp"

#include "platform/cache/CacheError.hpp"

#include <chrono>

namespace platform::cache {

namespace {

using nlohmann::json;

constexpr const char* keyMember = "key";
constexpr const char* keyBytesMember = "keyBytes";
constexpr const char* expiryMember = "expiry";
constexpr const char* valueMember = "value";

// Dumping with nlohmann's default strict handler throws type_error on invalid UTF-8, and that
// throw is the test used here.
bool isValidUtf8(const std::string& text) {
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

// Writes two lowercase digits per byte, high nibble first: the byte 0xC3 becomes "c3".
std::string toHex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

[[noreturn]] void fail(const std::string& why) {
    throw CacheError(CacheError::Kind::undecodable, why);
}

// Accepts only what toHex writes: an even number of lowercase digits. So "c3" gives the byte 12 *
// 16 + 3 = 195, while "C3" or "c" fails.
std::string fromHex(const std::string& text) {
    if (text.size() % 2 != 0)
        fail("key bytes of odd length");
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            fail("key bytes are not hexadecimal");
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

} // namespace

std::string DiskEntry::encode() const {
    json object = json::object();
    if (isValidUtf8(key))
        object[keyMember] = key;
    else
        object[keyBytesMember] = toHex(key);
    if (expiry) {
        const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(expiry->time_since_epoch());
        object[expiryMember] = millis.count();
    } else {
        object[expiryMember] = nullptr;
    }
    object[valueMember] = value;
    // Compact output without ASCII escaping. Invalid UTF-8 inside the value becomes U+FFFD instead
    // of throwing; the key was already checked above.
    return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

DiskEntry DiskEntry::decode(std::string_view text) {
    json object = json::parse(text, nullptr, false);
    if (object.is_discarded())
        fail("not JSON");
    if (!object.is_object())
        fail("not a JSON object");

    DiskEntry entry;
    const auto key = object.find(keyMember);
    const auto keyBytes = object.find(keyBytesMember);
    // Exactly one of key and keyBytes must be present, and it must be a string; both or neither
    // fail.
    if (key != object.end() && key->is_string() && keyBytes == object.end())
        entry.key = key->get<std::string>();
    else if (keyBytes != object.end() && keyBytes->is_string() && key == object.end())
        entry.key = fromHex(keyBytes->get<std::string>());
    else
        fail("no key");

    const auto expiry = object.find(expiryMember);
    if (expiry == object.end())
        fail("no expiry");
    if (expiry->is_number_integer()) {
        // A date the clock cannot hold was not written by this cache.
        constexpr auto limit =
            std::chrono::duration_cast<std::chrono::milliseconds>(Expiry::TimePoint::duration::max()).count();
        // An unsigned number above the int64 range would wrap when read as int64 below, so it is
        // refused before that read.
        if (expiry->is_number_unsigned() && expiry->get<std::uint64_t>() > static_cast<std::uint64_t>(limit))
            fail("expiry out of range");
        const auto millis = expiry->get<std::int64_t>();
        if (millis > limit || millis < -limit)
            fail("expiry out of range");
        entry.expiry = Expiry::TimePoint(std::chrono::milliseconds(millis));
    } else if (!expiry->is_null()) {
        fail("expiry is neither a date nor null");
    }

    const auto value = object.find(valueMember);
    if (value == object.end())
        fail("no value");
    // Any JSON value, null included, is accepted as long as the member exists.
    entry.value = std::move(*value);
    return entry;
}

} // namespace platform::cache
