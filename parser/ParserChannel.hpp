#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace TVKParser {

// One channel read from a playlist.
struct ParserChannel {
    std::string indexableName; // guide key (tvg-id), "ext" when the entry gives none
    std::string name;
    std::int64_t order = 0; // position of the entry's pair in the file
    std::string nameRaw;
    std::optional<std::string> url;
    std::optional<std::string> logo;

    ParserChannel() = default;
    ParserChannel(std::string indexableName, std::string name, std::int64_t order)
        : indexableName(std::move(indexableName))
        , name(std::move(name))
        , order(order)
        , nameRaw(this->name) {}

    bool operator==(const ParserChannel&) const = default;
};

} // namespace TVKParser
