#include "parser/RegexTvShowParser.hpp"

#include "parser/Text.hpp"

#include <limits>

namespace TVKParser {

namespace {

struct Span {
    std::size_t begin;
    std::size_t end;
};

// Where the season and episode digits stand after a run of blanks.
struct Tail {
    Span season;
    Span episode;
};

bool isSeasonLetter(char32_t c) {
    return c == 'S' || c == 's' || c == 0x17F; // the long s folds to s
}

bool isEpisodeLetter(char32_t c) {
    return c == 'E' || c == 'e';
}

std::size_t skipDigits(std::string_view line, std::size_t pos) {
    while (pos < line.size()) {
        const auto cp = text::decodeAt(line, pos);
        if (!text::isDecimalDigit(cp.value)) {
            break;
        }
        pos += cp.length;
    }
    return pos;
}

std::size_t skipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && line[pos] == ' ') {
        ++pos;
    }
    return pos;
}

// S, digits, blanks, E, digits, starting at `pos` (just after a run of blanks).
std::optional<Tail> matchTail(std::string_view line, std::size_t pos) {
    if (pos >= line.size()) {
        return std::nullopt;
    }
    const auto s = text::decodeAt(line, pos);
    if (!isSeasonLetter(s.value)) {
        return std::nullopt;
    }
    const std::size_t seasonBegin = pos + s.length;
    const std::size_t seasonEnd = skipDigits(line, seasonBegin);
    if (seasonEnd == seasonBegin) {
        return std::nullopt;
    }
    const std::size_t blanksEnd = skipBlanks(line, seasonEnd);
    if (blanksEnd == seasonEnd || blanksEnd >= line.size()) {
        return std::nullopt;
    }
    const auto e = text::decodeAt(line, blanksEnd);
    if (!isEpisodeLetter(e.value)) {
        return std::nullopt;
    }
    const std::size_t episodeBegin = blanksEnd + e.length;
    if (episodeBegin >= line.size() || !text::isDecimalDigit(text::decodeAt(line, episodeBegin).value)) {
        return std::nullopt;
    }
    return Tail{{seasonBegin, seasonEnd}, {episodeBegin, 0}};
}

// A decimal number of ASCII digits; -1 for other digits or a value past the 64-bit range.
std::int64_t readNumber(std::string_view digits) {
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return -1;
        }
        const int digit = c - '0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) {
            return -1;
        }
        value = value * 10 + digit;
    }
    return value;
}

std::optional<ParserTvShow> matchLine(std::string_view line) {
    // The series name ends before the last blank of a run of blanks that the tail follows; the name
    // takes as much as it can, so the last such run wins.
    std::optional<std::size_t> nameEnd;
    std::optional<Tail> tail;
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (line[pos] != ' ') {
            pos += text::decodeAt(line, pos).length;
            continue;
        }
        const std::size_t runEnd = skipBlanks(line, pos);
        pos = runEnd;
        if (runEnd < 2) {
            continue; // a lone blank at the start leaves no character for the name
        }
        if (auto found = matchTail(line, runEnd)) {
            nameEnd = runEnd - 1;
            tail = found;
        }
    }
    if (!tail) {
        return std::nullopt;
    }
    tail->episode.end = skipDigits(line, tail->episode.begin);
    ParserTvShow show;
    show.name = text::trimWhitespace(line.substr(0, *nameEnd));
    show.season = readNumber(line.substr(tail->season.begin, tail->season.end - tail->season.begin));
    show.episode = readNumber(line.substr(tail->episode.begin, tail->episode.end - tail->episode.begin));
    return show;
}

} // namespace

std::optional<ParserTvShow> RegexTvShowParser::parse(std::string_view name) {
    // Anchors match at line boundaries and no part of the pattern crosses a line break, so the first
    // line that matches as a whole gives the result.
    std::size_t lineBegin = 0;
    while (lineBegin < name.size()) {
        std::size_t lineEnd = lineBegin;
        std::size_t terminatorLength = 0;
        while (lineEnd < name.size()) {
            const auto cp = text::decodeAt(name, lineEnd);
            if (text::isNewline(cp.value)) {
                terminatorLength = cp.length;
                break;
            }
            lineEnd += cp.length;
        }
        if (auto show = matchLine(name.substr(lineBegin, lineEnd - lineBegin))) {
            return show;
        }
        lineBegin = lineEnd + terminatorLength;
        if (terminatorLength == 0) {
            break;
        }
    }
    return std::nullopt;
}

} // namespace TVKParser
