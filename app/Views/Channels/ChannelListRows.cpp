/*
 * Turns the view's sections into list rows and sizes the poster grid from the width. columns and
 * columnWidth share the spacing constant. of splits each poster section into rows of the column
 * count and gives one row per live channel.
 */
#include "app/Views/Channels/ChannelListRows.hpp"

#include <algorithm>
#include <cmath>

namespace ChannelListRows {

int columns(double width) {
    if (!std::isfinite(width)) {
        return 1;
    }
    // Example: width 316 gives floor(324 / 158) = 2 columns. The cap of 1000 keeps the int
    // conversion in range, and a negative width still gives 1.
    const auto fitting = std::floor((width + columnSpacing) / (minimumColumnWidth + columnSpacing));
    return std::max(1, int(std::min(fitting, 1000.0)));
}

double columnWidth(double width, int columns) {
    columns = std::max(columns, 1);
    // Never negative: width 100 with 3 columns gives 0, not a negative width.
    return std::max(0.0, (width - columnSpacing * (columns - 1)) / columns);
}

std::vector<ChannelListRow> of(const std::vector<ChannelsViewSection>& sections, int columns) {
    columns = std::max(columns, 1);
    std::vector<ChannelListRow> rows;
    const auto perRowOf = [columns](const ChannelsViewSection& section) {
        return section.type == TVKDB::ChannelType::live ? std::size_t(1) : std::size_t(columns);
    };
    std::size_t count = 0;
    for (const auto& section : sections) {
        // Ceiling division, used only to reserve; an empty section adds no rows.
        count += (section.channels.size() + perRowOf(section) - 1) / perRowOf(section);
    }
    rows.reserve(count);
    for (const auto& section : sections) {
        const auto perRow = perRowOf(section);
        for (std::size_t first = 0; first < section.channels.size(); first += perRow) {
            // Each row holds its stretch of the section's shared list, starting at first.
            rows.push_back({section.type, section.channels.part(first, perRow)});
        }
    }
    return rows;
}

} // namespace ChannelListRows
