#pragma once

#include "app/Models/Channel.hpp"
#include "app/Views/Channels/ChannelsViewSections.hpp"
#include "app/Views/Channels/SharedChannels.hpp"
#include "database/ChannelType.hpp"

#include <vector>

// One row of the channel list: a live channel, or as many posters of one type as fit the width.
// A plain value: its channels are its stretch of its section's shared list.
struct ChannelListRow {
    TVKDB::ChannelType type;
    SharedChannels channels;

    friend bool operator==(const ChannelListRow&, const ChannelListRow&) = default;
};

// The rows of the channel list's one list view: live channels one per row, films and series in rows
// of a grid whose columns follow the width. Pure functions.
namespace ChannelListRows {

inline constexpr double minimumColumnWidth = 150;
inline constexpr double columnSpacing = 8;

// As many columns of at least the minimum width, with the spacing between them, as fit; at least one.
int columns(double width);
// The width of each column when `columns` share `width`.
double columnWidth(double width, int columns);

// Sections in their order, each as its rows; posters chunked by `columns` (at least one).
std::vector<ChannelListRow> of(const std::vector<ChannelsViewSection>& sections, int columns);

} // namespace ChannelListRows
