#include "app/Views/Guide/GuideRows.hpp"

#include "app/Views/Guide/GuideAxis.hpp"

namespace GuideRows {

std::vector<Cell> cells(const std::vector<Programme>& programmes, const QDateTime& origin, const QDateTime& now) {
    std::vector<GuideAxis::Span> spans;
    spans.reserve(programmes.size());
    for (const auto& p : programmes) {
        spans.push_back({p.startDate, p.endDate});
    }
    std::vector<Cell> result;
    for (const int i : GuideAxis::nonOverlapping(spans)) {
        const auto& p = programmes[size_t(i)];
        Cell cell;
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

std::optional<Target> programmeOnAir(const std::vector<Channel>& channels, const ProgrammesByChannel& loaded,
                                     const QDateTime& now) {
    for (int row = 0; row < int(channels.size()); ++row) {
        const auto it = loaded.find(channels[size_t(row)]);
        if (it == loaded.end()) {
            continue;
        }
        const auto& list = it->second;
        for (int i = 0; i < int(list.size()); ++i) {
            if (GuideAxis::isOnAir(list[size_t(i)].startDate, list[size_t(i)].endDate, now)) {
                return Target{row, i, list[size_t(i)].id};
            }
        }
    }
    return std::nullopt;
}

int emptyEntries(const ProgrammesByChannel& loaded) {
    int count = 0;
    for (const auto& [channel, list] : loaded) {
        count += list.empty() ? 1 : 0;
    }
    return count;
}

} // namespace GuideRows
