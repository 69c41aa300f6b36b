/*
 * Turns a channel's loaded programmes into guide cells on the shared axis, and finds the programme
 * on air. shown passes the programmes' start and end times to the non-overlapping filter to decide
 * which ones get a cell. cells measures each kept programme against the origin and the current
 * time, and cellValues wraps the cells as maps for QML, each with a selection to hand on.
 * programmeOnAir and emptyEntries read the whole ProgrammesByChannel map.
 */
#include "app/Views/Guide/GuideRows.hpp"

#include "app/Views/Guide/GuideAxis.hpp"
#include "app/Views/Guide/SelectedProgramme.hpp"

#include <QVariantMap>

namespace GuideRows {

std::vector<int> shown(const std::vector<Programme>& programmes) {
    std::vector<GuideAxis::Span> spans;
    spans.reserve(programmes.size());
    for (const auto& p : programmes) {
        spans.push_back({p.startDate, p.endDate});
    }
    // The kept indexes are positions in `programmes` in its given order, so callers index the same
    // list with them.
    return GuideAxis::nonOverlapping(spans);
}

std::vector<Cell> cells(const std::vector<Programme>& programmes, const QDateTime& origin,
                        const QDateTime& now) {
    std::vector<Cell> result;
    for (const int i : shown(programmes)) {
        const auto& p = programmes[size_t(i)];
        Cell cell;
        // A cell keeps its index in the channel's full list, not among the shown cells, so it
        // still names its programme when earlier ones were dropped.
        cell.programmeIndex = i;
        cell.id = p.id;
        cell.title = p.title;
        cell.timeText = GuideAxis::timeSpanText(p.startDate, p.endDate);
        cell.x = GuideAxis::x(origin, p.startDate);
        cell.width = GuideAxis::width(p.startDate, p.endDate);
        cell.onAir = GuideAxis::isOnAir(p.startDate, p.endDate, now);
        cell.progress = p.progress(now);
        result.push_back(std::move(cell));
    }
    return result;
}

QVariantList cellValues(const Channel& channel, const std::vector<Programme>& programmes,
                        const QDateTime& origin, const QDateTime& now) {
    QVariantList result;
    for (const auto& cell : cells(programmes, origin, now)) {
        // The programme is looked up again by its index so that the selection carries the whole
        // Programme, not only the cell's fields.
        const auto& programme = programmes[size_t(cell.programmeIndex)];
        result.append(QVariantMap{{"index", cell.programmeIndex},
                                  {"id", cell.id.toString(QUuid::WithoutBraces)},
                                  {"title", cell.title},
                                  {"timeText", cell.timeText},
                                  {"x", cell.x},
                                  {"width", cell.width},
                                  {"onAir", cell.onAir},
                                  {"progress", cell.progress},
                                  {"selection", QVariant::fromValue(SelectedProgrammeDecorator{
                                                    programme.id, channel, programme})}});
    }
    return result;
}

std::optional<Target> programmeOnAir(const std::vector<Channel>& channels, const ProgrammesByChannel& loaded,
                                     const QDateTime& now) {
    for (int row = 0; row < int(channels.size()); ++row) {
        // Rows follow the channels' order. A channel missing from the map is skipped, but its row
        // number is still counted.
        const auto it = loaded.find(channels[size_t(row)]);
        if (it == loaded.end()) {
            continue;
        }
        // Only programmes that have a cell: a dropped one has nowhere to scroll to.
        const auto& list = it->second;
        // Channels are searched in row order and each channel's shown programmes in list order,
        // and the first one on air is returned.
        for (const int i : shown(list)) {
            if (GuideAxis::isOnAir(list[size_t(i)].startDate, list[size_t(i)].endDate, now)) {
                return Target{row, i, list[size_t(i)].id};
            }
        }
    }
    return std::nullopt;
}

int emptyEntries(const ProgrammesByChannel& loaded) {
    int count = 0;
    // Only channels present in the map with an empty list are counted; channels absent from the
    // map are not.
    for (const auto& [channel, list] : loaded) {
        count += list.empty() ? 1 : 0;
    }
    return count;
}

} // namespace GuideRows
