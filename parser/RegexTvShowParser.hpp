#pragma once

#include "parser/ParserTvShow.hpp"
#include "parser/TvShowParser.hpp"

#include <optional>
#include <string_view>

namespace TVKParser {

// Recognises names such as "Friends S01 E02": a series name, blanks, S and the season, blanks, E and the
// episode, then anything; letters without regard to case. In regular-expression terms, one line of the
// name must match ^(?<Serie>.+)( +?)S(?<Season>\d+)( +?)E(?<Episode>\d+).*$ and the series group takes
// as much as it can. The match is a single linear scan: library regular expressions recurse per
// character and overflow the stack on long names.
struct RegexTvShowParser {
    // None when no line of the name matches. Stateless and thread-safe.
    static std::optional<ParserTvShow> parse(std::string_view name);
};

static_assert(TvShowParser<RegexTvShowParser>);

} // namespace TVKParser
