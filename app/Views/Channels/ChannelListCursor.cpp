/*
 * Computes the next current cell from the rows and a key step, clamping every result into the
 * rows. at pulls a row and column back inside the list, and moved picks the neighbour for each
 * step. Left and Right continue from one row of posters into the next, but never across a live
 * row.
 */
#include "app/Views/Channels/ChannelListCursor.hpp"

#include <algorithm>

namespace ChannelListCursor {
namespace {

int cells(const ChannelListRow& row) {
    // An empty row still counts as one cell, so the column's upper bound never drops below zero.
    return std::max(1, int(row.channels.size()));
}

bool isPosters(const ChannelListRow& row) {
    return row.type != TVKDB::ChannelType::live;
}

// The row itself, with the column kept as far as the row has it.
Cell at(const std::vector<ChannelListRow>& rows, int row, int column) {
    // Needs non-empty rows, or the bounds would be 0 and -1; moved returns before calling this
    // when rows is empty.
    row = std::clamp(row, 0, int(rows.size()) - 1);
    return {row, std::clamp(column, 0, cells(rows[std::size_t(row)]) - 1)};
}

} // namespace

Cell moved(const std::vector<ChannelListRow>& rows, Cell from, ListKey::Action step, int pageRows) {
    if (rows.empty()) {
        return {};
    }
    const auto last = int(rows.size()) - 1;
    if (from.row < 0 || from.row > last) {
        // No current cell yet: every step starts at the first.
        const bool stays = step == ListKey::Stay || !ListKey::isStep(step);
        // Example with 5 rows: from.row 7 and Stay gives row 4 with the column clamped, while Down
        // from row -1 gives {0, 0}.
        return stays ? at(rows, std::clamp(from.row, 0, last), from.column) : at(rows, 0, 0);
    }
    from = at(rows, from.row, from.column);
    const auto& row = rows[std::size_t(from.row)];
    // A page of zero or negative rows counts as one row, so PageUp and PageDown always move.
    pageRows = std::max(1, pageRows);
    switch (step) {
    case ListKey::Up:
        return at(rows, from.row - 1, from.column);
    case ListKey::Down:
        return at(rows, from.row + 1, from.column);
    case ListKey::PageUp:
        return at(rows, from.row - pageRows, from.column);
    case ListKey::PageDown:
        return at(rows, from.row + pageRows, from.column);
    case ListKey::Home:
        return {0, 0};
    case ListKey::End:
        // The last cell is the last poster of the last row, or column 0 when that row is live.
        return {last, cells(rows.back()) - 1};
    case ListKey::Left:
        if (from.column > 0) {
            return {from.row, from.column - 1};
        }
        // At column 0, Left wraps to the previous row's last poster only when both rows hold
        // posters; a live row above stops it.
        if (from.row > 0 && isPosters(row) && isPosters(rows[std::size_t(from.row - 1)])) {
            return {from.row - 1, cells(rows[std::size_t(from.row - 1)]) - 1};
        }
        return from;
    case ListKey::Right:
        if (from.column < cells(row) - 1) {
            return {from.row, from.column + 1};
        }
        // Likewise Right wraps to column 0 of the next row only between two poster rows.
        if (from.row < last && isPosters(row) && isPosters(rows[std::size_t(from.row + 1)])) {
            return {from.row + 1, 0};
        }
        return from;
    default:
        return from;
    }
}

} // namespace ChannelListCursor
