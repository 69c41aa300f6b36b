#pragma once

#include <cstdint>
#include <string>

namespace TVKParser {

// A series episode read out of a film's name. A number that is missing or not a valid integer is -1.
struct ParserTvShow {
    std::string name;
    std::int64_t season = -1;
    std::int64_t episode = -1;

    bool isValid() const noexcept { return !name.empty() && season >= 0 && episode >= 0; }

    bool operator==(const ParserTvShow&) const = default;
};

} // namespace TVKParser
