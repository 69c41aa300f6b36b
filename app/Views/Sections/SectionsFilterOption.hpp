#pragma once

#include "database/ChannelType.hpp"

#include <array>
#include <optional>

// What the sections list shows and logs for each value of its type filter besides the picker's own
// texts (ChannelTypeDisplay): the symbol of the empty list and the word of the load's log line.
struct SectionsFilterOption {
    std::optional<TVKDB::ChannelType> value;
    const char* emptySymbol;
    const char* logWord;

    // All types first, then the types in their order.
    static const std::array<SectionsFilterOption, 4>& all();
    static const SectionsFilterOption& of(std::optional<TVKDB::ChannelType> value);
};
