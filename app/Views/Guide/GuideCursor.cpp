/*
 * Computes keyboard moves over the guide's grid from each row's cell spans alone; positions are
 * plain row and cell indexes, and nothing is kept between calls. moved first checks its starting
 * position and answers horizontal keys within the row. For vertical keys it asks targetRow for a
 * row with cells, then closestCell for the cell in that row that best matches the old cell's span
 * on the axis.
 */
#include "app/Views/Guide/GuideCursor.hpp"

#include <algorithm>
#include <limits>

namespace GuideCursor {
namespace {

bool hasCells(const Rows& rows, int row) {
    // Rows out of range count as empty, so callers can pass a computed row without checking its
    // bounds.
    return row >= 0 && row < int(rows.size()) && !rows[size_t(row)].empty();
}

// The row with cells that a vertical move of `delta` rows from `row` reaches, or -1.
int targetRow(const Rows& rows, int row, int delta) {
    const int last = int(rows.size()) - 1;
    const int step = delta > 0 ? 1 : -1;
    // Clamping keeps the target inside the grid. A target equal to the start means the move is
    // already at the edge (Up from row 0), so nothing moves.
    const int target = std::clamp(row + delta, 0, last);
    if (target == row) {
        return -1;
    }
    // The search goes on past the target in the direction of travel: Down by 1 from row 2, with
    // rows 3 and 4 empty, lands on row 5.
    for (int r = target; r >= 0 && r <= last; r += step) {
        if (hasCells(rows, r)) {
            return r;
        }
    }
    // Nothing with cells beyond it: the nearest one on the way back.
    for (int r = target - step; r != row; r -= step) {
        if (hasCells(rows, r)) {
            return r;
        }
    }
    return -1;
}

// The cell of `cells` that shares the longest stretch with `span`, else the nearest; the earlier on a
// tie.
int closestCell(const std::vector<Span>& cells, const Span& span) {
    int best = 0;
    double bestOverlap = 0;
    double bestGap = std::numeric_limits<double>::infinity();
    for (int i = 0; i < int(cells.size()); ++i) {
        const auto& cell = cells[size_t(i)];
        const double start = std::max(cell.x, span.x);
        const double end = std::min(cell.x + cell.width, span.x + span.width);
        const double overlap = std::max(0.0, end - start);
        const double gap = std::max(0.0, start - end);
        // Overlap wins over any gap, so a cell overlapping by 30 points beats one overlapping by
        // 10. The gap only decides among cells with no overlap, and strict comparisons keep the
        // earlier cell on a tie.
        if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && gap < bestGap)) {
            best = i;
            bestOverlap = overlap;
            bestGap = gap;
        }
    }
    return best;
}

} // namespace

Position first(const Rows& rows) {
    for (int row = 0; row < int(rows.size()); ++row) {
        if (hasCells(rows, row)) {
            return {row, 0};
        }
    }
    return {};
}

Position moved(const Rows& rows, Position from, ListKey::Action step, int pageRows) {
    // A start that names no cell resets to the grid's first cell, which is itself none when no row
    // has cells.
    if (!hasCells(rows, from.row) || from.cell < 0 || from.cell >= int(rows[size_t(from.row)].size())) {
        return first(rows);
    }
    const auto& cells = rows[size_t(from.row)];
    const int last = int(cells.size()) - 1;
    int delta = 0;
    switch (step) {
    case ListKey::Left:
        return {from.row, std::max(0, from.cell - 1)};
    case ListKey::Right:
        return {from.row, std::min(last, from.cell + 1)};
    case ListKey::Home:
        return {from.row, 0};
    case ListKey::End:
        return {from.row, last};
    case ListKey::Up:
        delta = -1;
        break;
    case ListKey::Down:
        delta = 1;
        break;
    case ListKey::PageUp:
        delta = -std::max(1, pageRows);
        break;
    case ListKey::PageDown:
        delta = std::max(1, pageRows);
        break;
    default:
        return from;
    }
    const int row = targetRow(rows, from.row, delta);
    if (row < 0) {
        return from;
    }
    // The new cell is chosen by place on the axis, not by index, so Down from a late programme
    // lands on the one that airs at the same time.
    return {row, closestCell(rows[size_t(row)], cells[size_t(from.cell)])};
}

} // namespace GuideCursor
