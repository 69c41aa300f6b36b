// Feeds any bytes as a film name to the series-name reader and compares short names with a direct
// backtracking reading of the pattern ^(?<Serie>.+)( +?)S(?<Season>\d+)( +?)E(?<Episode>\d+).*$
// (case-insensitive, anchors at line boundaries), tried in the order a regular-expression engine tries.
#include "parser/RegexTvShowParser.hpp"
#include "parser/Text.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TVKParser::ParserTvShow;
namespace text = TVKParser::text;

// Traps so the fuzzer records the current input as a crash.
void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Returns -1 for any character outside ASCII 0-9, so Unicode decimal digits that the reference
// matches give -1, and for values past int64; the pre-check keeps value * 10 + digit from
// overflowing.
std::int64_t number(std::string_view digits) {
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return -1;
        }
        if (value > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Code point boundaries of a line, including its end.
std::vector<std::size_t> boundaries(std::string_view line) {
    // Starts at 0 and appends the end of each code point, so n code points give n + 1 offsets; for
    // "aé" they are 0, 1, 3.
    std::vector<std::size_t> positions{0};
    for (std::size_t i = 0; i < line.size();) {
        i += text::decodeAt(line, i).length;
        positions.push_back(i);
    }
    return positions;
}

std::optional<ParserTvShow> referenceLine(std::string_view line) {
    const auto at = boundaries(line);
    const std::size_t n = at.size() - 1; // code points
    auto cp = [&](std::size_t k) {
        return text::decodeAt(line, at[k]).value;
    };
    auto digitsFrom = [&](std::size_t k) {
        std::size_t end = k;
        while (end < n && text::isDecimalDigit(cp(end))) {
            ++end;
        }
        return end;
    };
    // Series ends are tried from the longest (n) down to one code point, as greedy .+ backtracks;
    // for each, the blank run before S grows one space at a time, and at least one space is
    // needed.
    for (std::size_t i = n; i >= 1; --i) {                        // the series name, greedy
        for (std::size_t k1 = i; k1 < n && cp(k1) == ' '; ++k1) { // blanks, lazy
            const std::size_t s = k1 + 1;
            // The long s, 0x17F, is accepted because case-insensitive matching treats it as s.
            if (s >= n || !(cp(s) == 'S' || cp(s) == 's' || cp(s) == 0x17F)) {
                continue;
            }
            const std::size_t maxSeason = digitsFrom(s + 1);
            // Season digits shrink from the longest run down to one; the episode always takes its
            // whole run, since the trailing .* accepts whatever follows.
            for (std::size_t seasonEnd = maxSeason; seasonEnd > s + 1; --seasonEnd) { // digits, greedy
                for (std::size_t k2 = seasonEnd; k2 < n && cp(k2) == ' '; ++k2) {
                    const std::size_t e = k2 + 1;
                    if (e >= n || !(cp(e) == 'E' || cp(e) == 'e')) {
                        continue;
                    }
                    const std::size_t episodeEnd = digitsFrom(e + 1);
                    if (episodeEnd > e + 1) {
                        // The name is trimmed of surrounding whitespace, and season or episode
                        // become -1 when their digits overflow or are not ASCII.
                        return ParserTvShow{std::string(text::trimWhitespace(line.substr(0, at[i]))),
                                            number(line.substr(at[s + 1], at[seasonEnd] - at[s + 1])),
                                            number(line.substr(at[e + 1], at[episodeEnd] - at[e + 1]))};
                    }
                }
            }
        }
    }
    return std::nullopt;
}

// Splits at each newline code point and returns the first line that matches, so ^ and $ act at
// line boundaries; a name with no newline is tried once as a whole.
std::optional<ParserTvShow> reference(std::string_view name) {
    std::size_t begin = 0;
    while (begin < name.size()) {
        std::size_t end = begin;
        std::size_t terminator = 0;
        while (end < name.size()) {
            const auto cp = text::decodeAt(name, end);
            if (text::isNewline(cp.value)) {
                terminator = cp.length;
                break;
            }
            end += cp.length;
        }
        if (auto show = referenceLine(name.substr(begin, end - begin))) {
            return show;
        }
        if (terminator == 0) {
            break;
        }
        begin = end + terminator;
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const auto show = TVKParser::RegexTvShowParser::parse(name);
    if (show) {
        check(show->season >= -1 && show->episode >= -1);
        check(text::trimWhitespace(show->name) == show->name);
    }
    // The reference's nested loops grow quickly with length, so only inputs up to 256 bytes are
    // compared with it; every input still gets the range and trimming checks.
    if (size <= 256) {
        check(show == reference(name));
    }
    return 0;
}
