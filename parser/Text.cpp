/*
 * UTF-8 validation, decoding, white-space trimming and ASCII case-insensitive search for the
 * parser. isValidUtf8 and decodeAt both rely on leadOf's table of well-formed lead bytes.
 * isValidUtf8 checks a whole buffer, and decodeAt reads one code point or falls back to U+FFFD for
 * a single byte. The trims and classifiers build on decodeAt: they walk forward from the front and
 * back over continuation bytes from the end. findIgnoringCase compares ASCII keys byte by byte and
 * never decodes.
 */
#include "parser/Text.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

namespace TVKParser::text {

namespace {

unsigned char byteAt(std::string_view bytes, std::size_t i) noexcept {
    return static_cast<unsigned char>(bytes[i]);
}

// Length of the sequence a lead byte opens, with the allowed range of its second byte; 0 when the
// byte cannot open a sequence.
struct Lead {
    std::size_t length;
    unsigned char low;
    unsigned char high;
};

// The second-byte ranges follow UTF-8 well-formedness: E0 and F0 start high to reject overlong
// forms, ED stops at 9F to reject surrogates, and F4 stops at 8F to stay at or below U+10FFFF. C0,
// C1 and F5 upward open nothing.
Lead leadOf(unsigned char c) noexcept {
    if (c < 0x80) {
        return {1, 0, 0};
    }
    if (c >= 0xC2 && c <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (c == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (c == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (c == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (c >= 0xF1 && c <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (c == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

// Unicode 15 decimal digit ranges (general category Nd).
constexpr std::pair<char32_t, char32_t> decimalDigitRanges[] = {
    {0x30, 0x39},       {0x660, 0x669},     {0x6F0, 0x6F9},     {0x7C0, 0x7C9},     {0x966, 0x96F},
    {0x9E6, 0x9EF},     {0xA66, 0xA6F},     {0xAE6, 0xAEF},     {0xB66, 0xB6F},     {0xBE6, 0xBEF},
    {0xC66, 0xC6F},     {0xCE6, 0xCEF},     {0xD66, 0xD6F},     {0xDE6, 0xDEF},     {0xE50, 0xE59},
    {0xED0, 0xED9},     {0xF20, 0xF29},     {0x1040, 0x1049},   {0x1090, 0x1099},   {0x17E0, 0x17E9},
    {0x1810, 0x1819},   {0x1946, 0x194F},   {0x19D0, 0x19D9},   {0x1A80, 0x1A89},   {0x1A90, 0x1A99},
    {0x1B50, 0x1B59},   {0x1BB0, 0x1BB9},   {0x1C40, 0x1C49},   {0x1C50, 0x1C59},   {0xA620, 0xA629},
    {0xA8D0, 0xA8D9},   {0xA900, 0xA909},   {0xA9D0, 0xA9D9},   {0xA9F0, 0xA9F9},   {0xAA50, 0xAA59},
    {0xABF0, 0xABF9},   {0xFF10, 0xFF19},   {0x104A0, 0x104A9}, {0x10D30, 0x10D39}, {0x11066, 0x1106F},
    {0x110F0, 0x110F9}, {0x11136, 0x1113F}, {0x111D0, 0x111D9}, {0x112F0, 0x112F9}, {0x11450, 0x11459},
    {0x114D0, 0x114D9}, {0x11650, 0x11659}, {0x116C0, 0x116C9}, {0x11730, 0x11739}, {0x118E0, 0x118E9},
    {0x11950, 0x11959}, {0x11C50, 0x11C59}, {0x11D50, 0x11D59}, {0x11DA0, 0x11DA9}, {0x11F50, 0x11F59},
    {0x16A60, 0x16A69}, {0x16AC0, 0x16AC9}, {0x16B50, 0x16B59}, {0x1D7CE, 0x1D7FF}, {0x1E140, 0x1E149},
    {0x1E2F0, 0x1E2F9}, {0x1E4F0, 0x1E4F9}, {0x1E950, 0x1E959}, {0x1FBF0, 0x1FBF9},
};

// Strips code points for which the predicate is true from the front, then from the back, never
// past the point the front scan reached.
template <typename Predicate>
std::string_view trim(std::string_view text, Predicate keep) noexcept {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto cp = decodeAt(text, begin);
        if (!keep(cp.value)) {
            break;
        }
        begin += cp.length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        // Steps back over at most three continuation bytes to find where the last code point
        // starts; for text ending in C2 A0 at offsets 2 and 3, start moves from 3 to 2.
        while (start > begin && (byteAt(text, start) & 0xC0) == 0x80 && end - start < 4) {
            --start;
        }
        const auto cp = decodeAt(text.substr(0, end), start);
        // Decoding from a prefix that ends at end keeps a sequence from reading past it; if the
        // decoded length does not land exactly on end, the tail is malformed and trimming stops.
        if (start + cp.length != end || !keep(cp.value)) {
            break;
        }
        end = start;
    }
    return text.substr(begin, end - begin);
}

} // namespace

bool isValidUtf8(std::string_view bytes) noexcept {
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        // Playlists are mostly ASCII: skip eight plain bytes at a time.
        while (size - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0) {
                break;
            }
            i += 8;
        }
        if (i == size) {
            break;
        }
        const unsigned char c = byteAt(bytes, i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const Lead lead = leadOf(c);
        // An invalid lead byte, or a sequence cut short by the end of the buffer, makes the whole
        // text invalid.
        if (lead.length == 0 || size - i < lead.length) {
            return false;
        }
        const unsigned char second = byteAt(bytes, i + 1);
        if (second < lead.low || second > lead.high) {
            return false;
        }
        for (std::size_t k = 2; k < lead.length; ++k) {
            if ((byteAt(bytes, i + k) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += lead.length;
    }
    return true;
}

DecodedCodePoint decodeAt(std::string_view bytes, std::size_t position) noexcept {
    const unsigned char c = byteAt(bytes, position);
    if (c < 0x80) {
        return {c, 1};
    }
    const Lead lead = leadOf(c);
    if (lead.length == 0 || bytes.size() - position < lead.length) {
        return {0xFFFD, 1};
    }
    const unsigned char second = byteAt(bytes, position + 1);
    if (second < lead.low || second > lead.high) {
        return {0xFFFD, 1};
    }
    // The lead keeps its low 7 - length bits: for C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29
    // gives U+00E9.
    char32_t value = c & (0xFF >> (lead.length + 1));
    value = (value << 6) | (second & 0x3F);
    for (std::size_t k = 2; k < lead.length; ++k) {
        const unsigned char next = byteAt(bytes, position + k);
        if ((next & 0xC0) != 0x80) {
            return {0xFFFD, 1};
        }
        value = (value << 6) | (next & 0x3F);
    }
    return {value, lead.length};
}

bool isWhitespace(char32_t c) noexcept {
    return c == 0x20 || c == 0x09 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isNewline(char32_t c) noexcept {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isDecimalDigit(char32_t c) noexcept {
    if (c < 0x80) {
        return c >= '0' && c <= '9';
    }
    // The ranges are sorted by start. upper_bound finds the first range that starts after c, and c
    // is a digit only if it lies inside the range before it. For 0x665, the search stops at 0x6F0
    // to 0x6F9, and c is then checked against 0x660 to 0x669.
    const auto it = std::upper_bound(std::begin(decimalDigitRanges), std::end(decimalDigitRanges), c,
                                     [](char32_t value, const auto& range) { return value < range.first; });
    return it != std::begin(decimalDigitRanges) && c <= std::prev(it)->second;
}

std::string_view trimWhitespaceAndNewlines(std::string_view text) noexcept {
    // Most lines start and end in a plain ASCII character that no trim takes.
    const auto kept = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes at or above 0x80 fail this test, because a multi-byte sequence at either end might
        // be white space such as U+00A0. An empty text also goes on to the full trim, which
        // returns it empty.
        return byte < 0x80 && byte != ' ' && byte != '\t' && (byte < 0x0A || byte > 0x0D);
    };
    if (!text.empty() && kept(text.front()) && kept(text.back())) {
        return text;
    }
    return trim(text, [](char32_t c) { return isWhitespace(c) || isNewline(c); });
}

std::string_view trimWhitespace(std::string_view text) noexcept {
    return trim(text, [](char32_t c) { return isWhitespace(c); });
}

std::size_t findIgnoringCase(std::string_view text, std::string_view asciiKey, std::size_t from) noexcept {
    if (from > text.size()) {
        return std::string_view::npos;
    }
    if (asciiKey.empty()) {
        return from;
    }
    if (text.size() - from < asciiKey.size()) {
        return std::string_view::npos;
    }
    const std::size_t lead = asciiKey.size() - 1;
    const char last = asciiKey.back();
    // This path is taken only when the key's last byte is not a letter: every occurrence ends in
    // exactly that byte, so memchr can search for it.
    if (lowerAscii(last) == last && (last < 'a' || last > 'z')) {
        // Keys such as "tvg-id=" end in a sign that is rare in a line: find that sign, then look back.
        // The first occurrence ends at the first matching sign, since every occurrence has the same length.
        std::size_t position = from + lead;
        while (position < text.size()) {
            const void* hit = std::memchr(text.data() + position, last, text.size() - position);
            if (hit == nullptr) {
                return std::string_view::npos;
            }
            position = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
            const std::size_t start = position - lead;
            if (startsWithIgnoringCase(text.substr(start, lead), asciiKey.substr(0, lead))) {
                return start;
            }
            ++position;
        }
        return std::string_view::npos;
    }
    const char first = lowerAscii(asciiKey[0]);
    const std::size_t lastStart = text.size() - asciiKey.size();
    for (std::size_t i = from; i <= lastStart; ++i) {
        if (lowerAscii(text[i]) == first && startsWithIgnoringCase(text.substr(i), asciiKey)) {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace TVKParser::text
