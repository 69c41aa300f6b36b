#pragma once

#include "app/Views/Channels/ChannelListRows.hpp"

#include <optional>
#include <string_view>
#include <vector>

// Where the keys move the current cell of the channel list: a live row is one cell, a row of posters
// one cell per poster. Pure functions.
namespace ChannelListCursor {

struct Cell {
    int row = -1;
    int column = 0;

    friend bool operator==(const Cell&, const Cell&) = default;
};

enum class Step {
    // The same cell, brought back inside rows that changed under it.
    stay,
    up,
    down,
    left,
    right,
    pageUp,
    pageDown,
    home,
    end,
};

// "stay", "up", "down", "left", "right", "pageUp", "pageDown", "home" or "end".
std::optional<Step> step(std::string_view name);

// The cell that `step` leads to from `from`. Up and Down keep the column as far as the row reached
// has it; Left and Right go along the posters and on to the next or previous row of posters; a page
// is `pageRows` rows. No rows: row -1.
Cell moved(const std::vector<ChannelListRow>& rows, Cell from, Step step, int pageRows);

} // namespace ChannelListCursor
