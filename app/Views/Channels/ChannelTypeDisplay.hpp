#pragma once

#include "database/ChannelType.hpp"

#include <QString>
#include <array>
#include <optional>
#include <vector>

// How the screens show channel types: a title and a symbol each, always in the order live, vod,
// tvSerie; and the options of a type filter, "All" first.
namespace ChannelTypeDisplay {

inline constexpr std::array<TVKDB::ChannelType, 3> allCases{TVKDB::ChannelType::live, TVKDB::ChannelType::vod,
                                                            TVKDB::ChannelType::tvSerie};

// Shown verbatim: "Live", "Movies", "Tv Series".
QString title(TVKDB::ChannelType type);
// "tv", "film", "film.stack".
QString symbol(TVKDB::ChannelType type);

// The filter picker's label and symbol.
QString filterLabel();
inline constexpr const char* filterSymbol = "line.3.horizontal.decrease.circle";

struct FilterOption {
    QString title;
    QString symbol;
    // None: every type.
    std::optional<TVKDB::ChannelType> channelType;

    friend bool operator==(const FilterOption&, const FilterOption&) = default;
};

// "All" (no type), then one option per type in type order.
std::vector<FilterOption> filterOptions();

// The raw integer form QML passes (-1 for none); anything else gives none.
std::optional<TVKDB::ChannelType> fromRawValue(int rawValue);
int rawValue(std::optional<TVKDB::ChannelType> type);

} // namespace ChannelTypeDisplay
