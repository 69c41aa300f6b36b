#include "app/Views/Channels/ChannelListCursor.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace ChannelListCursor {
namespace {

int cells(const ChannelListRow& row) {
    return std::max(1, int(row.channels.size()));
}

bool isPosters(const ChannelListRow& row) {
    return row.type != TVKDB::ChannelType::live;
}

// The row itself, with the column kept as far as the row has it.
Cell at(const std::vector<ChannelListRow>& rows, int row, int column) {
    row = std::clamp(row, 0, int(rows.size()) - 1);
    return {row, std::clamp(column, 0, cells(rows[std::size_t(row)]) - 1)};
}

} // namespace

std::optional<Step> step(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Step>, 9> names{{
        {"stay", Step::stay},
        {"up", Step::up},
        {"down", Step::down},
        {"left", Step::left},
        {"right", Step::right},
        {"pageUp", Step::pageUp},
        {"pageDown", Step::pageDown},
        {"home", Step::home},
        {"end", Step::end},
    }};
    for (const auto& [text, value] : names) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

Cell moved(const std::vector<ChannelListRow>& rows, Cell from, Step step, int pageRows) {
    if (rows.empty()) {
        return {};
    }
    const auto last = int(rows.size()) - 1;
    if (from.row < 0 || from.row > last) {
        // No current cell yet: every step starts at the first.
        return step == Step::stay ? at(rows, std::clamp(from.row, 0, last), from.column) : at(rows, 0, 0);
    }
    from = at(rows, from.row, from.column);
    const auto& row = rows[std::size_t(from.row)];
    pageRows = std::max(1, pageRows);
    switch (step) {
    case Step::stay:
        return from;
    case Step::up:
        return at(rows, from.row - 1, from.column);
    case Step::down:
        return at(rows, from.row + 1, from.column);
    case Step::pageUp:
        return at(rows, from.row - pageRows, from.column);
    case Step::pageDown:
        return at(rows, from.row + pageRows, from.column);
    case Step::home:
        return {0, 0};
    case Step::end:
        return {last, cells(rows.back()) - 1};
    case Step::left:
        if (from.column > 0) {
            return {from.row, from.column - 1};
        }
        if (from.row > 0 && isPosters(row) && isPosters(rows[std::size_t(from.row - 1)])) {
            return {from.row - 1, cells(rows[std::size_t(from.row - 1)]) - 1};
        }
        return from;
    case Step::right:
        if (from.column < cells(row) - 1) {
            return {from.row, from.column + 1};
        }
        if (from.row < last && isPosters(row) && isPosters(rows[std::size_t(from.row + 1)])) {
            return {from.row + 1, 0};
        }
        return from;
    }
    return from;
}

} // namespace ChannelListCursor
