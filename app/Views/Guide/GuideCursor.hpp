#pragma once

#include "app/Views/Keys/ListKey.hpp"

#include <vector>

// The moves of the keyboard's current cell over the guide's grid, as pure functions. A row holds the
// places of its shown cells on the axis, in order of start; a position always names a cell, so rows
// without cells are passed over.
namespace GuideCursor {

// A cell's place on the axis (points from the start of the day).
struct Span {
    double x = 0;
    double width = 0;
};
using Rows = std::vector<std::vector<Span>>;

struct Position {
    int row = -1;
    int cell = -1;
    bool isValid() const noexcept { return row >= 0 && cell >= 0; }
    friend bool operator==(const Position&, const Position&) = default;
};

// The first cell of the first row that has one; none when no row has a cell.
Position first(const Rows& rows);

// Where the step goes from `from`; `from` itself when there is nowhere to go. Left and Right go to the
// cell before and after in the row, Home and End to the row's first and last cell. Up, Down and the
// pages go to the row that many rows away (`pageRows` for a page, at least one), or on past it in the
// same direction to the next row with cells, or when there is none back towards `from`; in that row
// to the cell that shares the longest stretch of time with the current one, or when none shares any,
// to the nearest; the earlier on a tie.
Position moved(const Rows& rows, Position from, ListKey::Action step, int pageRows = 1);

} // namespace GuideCursor
