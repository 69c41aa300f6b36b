#pragma once

#include "parser/ParserChannel.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace TVKParser {

// One group of a playlist with its channels in the order they were added.
struct ParserSection {
    std::int64_t order = 0; // the order of the first channel added to it
    std::string name;
    std::vector<ParserChannel> channels;

    bool operator==(const ParserSection&) const = default;
};

} // namespace TVKParser
