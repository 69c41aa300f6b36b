#pragma once

#include <cstddef>
#include <string_view>

// Text helpers of the playlist parser: UTF-8 validation and decoding, the white-space sets the
// playlist grammar trims with, and ASCII case-insensitive search for the grammar's keys.
namespace TVKParser::text {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view bytes) noexcept;

struct DecodedCodePoint {
    char32_t value;
    std::size_t length; // bytes taken, at least 1
};

// The code point that starts at `position`. A malformed sequence yields U+FFFD for its first byte only,
// so a scan over any bytes always moves forward.
DecodedCodePoint decodeAt(std::string_view bytes, std::size_t position) noexcept;

// Spaces (Unicode Zs) and the tab.
bool isWhitespace(char32_t c) noexcept;
// Line feed, vertical tab, form feed, carriage return, next line, line and paragraph separators.
bool isNewline(char32_t c) noexcept;
// A Unicode decimal digit (general category Nd), in any script.
bool isDecimalDigit(char32_t c) noexcept;

// The text without white space and line breaks at both ends.
std::string_view trimWhitespaceAndNewlines(std::string_view text) noexcept;
// The text without white space (line breaks kept) at both ends.
std::string_view trimWhitespace(std::string_view text) noexcept;

// The lower case of an ASCII letter; any other byte as it is.
constexpr char lowerAscii(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// `asciiPrefix` and `asciiKey` must be ASCII; letters compare without regard to case.
inline bool startsWithIgnoringCase(std::string_view text, std::string_view asciiPrefix) noexcept {
    if (text.size() < asciiPrefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < asciiPrefix.size(); ++i) {
        if (lowerAscii(text[i]) != lowerAscii(asciiPrefix[i])) {
            return false;
        }
    }
    return true;
}
// Position of the first occurrence of `asciiKey` at or after `from`, or npos.
std::size_t findIgnoringCase(std::string_view text, std::string_view asciiKey, std::size_t from = 0) noexcept;

} // namespace TVKParser::text
