#pragma once

#include "database/ChannelType.hpp"

#include <QString>
#include <array>
#include <optional>

// One value of the sections list's type filter with the words and symbols the screen shows for it:
// the picker's text and symbol, the symbol of the empty list, and the word of the load's log line.
struct SectionsFilterOption {
    std::optional<TVKDB::ChannelType> value;
    // "All" is translated; the type names are shown verbatim.
    const char* pickerText;
    const char* pickerSymbol;
    const char* emptySymbol;
    const char* logWord;

    // "All" first, then the types in their order.
    static const std::array<SectionsFilterOption, 4>& all();
    static const SectionsFilterOption& of(std::optional<TVKDB::ChannelType> value);

    // The filter as QML carries it: -1 for all types, otherwise the type's raw value.
    static int toInt(std::optional<TVKDB::ChannelType> value);
    // Any other number than 0, 1 or 2 means all types.
    static std::optional<TVKDB::ChannelType> fromInt(int value);
};
