#pragma once

#include "app/Views/Channels/ChannelListRows.hpp"
#include "app/Views/Keys/ListKey.hpp"

#include <vector>

// Where the keys move the current cell of the channel list: a live row is one cell, a row of posters
// one cell per poster. Pure functions.
namespace ChannelListCursor {

struct Cell {
    int row = -1;
    int column = 0;

    friend bool operator==(const Cell&, const Cell&) = default;
};

// The cell that `step` leads to from `from`. Up and Down keep the column as far as the row reached
// has it; Left and Right go along the posters and on to the next or previous row of posters; a page
// is `pageRows` rows; Home and End are the list's first and last cell. Stay, or what is no step,
// brings the cell back inside rows that changed under it. No rows: row -1.
Cell moved(const std::vector<ChannelListRow>& rows, Cell from, ListKey::Action step, int pageRows);

} // namespace ChannelListCursor
