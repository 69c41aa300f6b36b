/*
 * Holds a UUID as 16 bytes. It creates random ones through libuuid, parses and formats the
 * 8-4-4-4-12 hexadecimal text, stores it as lower-case text and reads it back from text or blob
 * values. The std::hash specialisation mixes the bytes in order.
 */
#include "database/Uuid.hpp"

#include <uuid/uuid.h>

namespace TVKDB {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Any other character gives -1, which parse treats as failure.
    return -1;
}

std::string format(const Uuid::Bytes& bytes, const char* digits) {
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A hyphen before bytes 4, 6, 8 and 10 gives the 8-4-4-4-12 groups of 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }
    return text;
}

} // namespace

Uuid Uuid::random() {
    uuid_t raw;
    uuid_generate_random(raw);
    Bytes bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = raw[i];
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36)
        return std::nullopt;
    Bytes bytes{};
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        // With length 36 and the hyphens fixed at these four places, the other 32 characters form
        // exactly 16 digit pairs, so text[i + 1] and bytes[byte] stay in range. A misplaced hyphen
        // fails hexDigit.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        int high = hexDigit(text[i]);
        int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // The pair "a7" gives 10 << 4 | 7, which is byte 0xa7; upper-case digits parse the same
        // way.
        bytes[byte++] = static_cast<std::uint8_t>(high << 4 | low);
        i += 2;
    }
    return Uuid(bytes);
}

std::string Uuid::lowercaseString() const {
    return format(m_bytes, "0123456789abcdef");
}

std::string Uuid::uppercaseString() const {
    return format(m_bytes, "0123456789ABCDEF");
}

platform::sql::Value Uuid::databaseValue() const {
    return platform::sql::Value(lowercaseString());
}

std::optional<Uuid> Uuid::fromDatabaseValue(const platform::sql::Value& value) {
    if (auto text = value.text())
        return parse(*text);
    // A blob is read as the characters of the text form.
    if (auto blob = value.blob())
        return parse(std::string_view(reinterpret_cast<const char*>(blob->data()), blob->size()));
    return std::nullopt;
}

} // namespace TVKDB

std::size_t std::hash<TVKDB::Uuid>::operator()(const TVKDB::Uuid& uuid) const noexcept {
    std::size_t hash = 1469598103934665603ull;
    for (auto byte : uuid.bytes()) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}
