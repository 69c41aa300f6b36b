#pragma once

#include "app/Stores/ProgrammesStore.hpp"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <optional>
#include <vector>

// The layout of the guide's rows, computed once per build from the loaded day.
namespace GuideRows {

// One programme cell of a row: where it stands on the axis and what it shows.
struct Cell {
    int programmeIndex = 0; // in the channel's list as loaded
    QUuid id;
    QString title;
    QString timeText;
    double x = 0;
    double width = 0;
    bool onAir = false;
    double progress = 0;
};

// The indexes of the programmes that the row shows: the non-overlapping filter, in list order.
std::vector<int> shown(const std::vector<Programme>& programmes);

// The cells of a channel's programmes, after the non-overlapping filter, measured from `origin`.
std::vector<Cell> cells(const std::vector<Programme>& programmes, const QDateTime& origin,
                        const QDateTime& now);

// The cells as a row reads them in QML: a map per cell with index, id, title, timeText, x, width,
// onAir, progress and selection (the SelectedProgrammeDecorator that a tap hands on).
QVariantList cellValues(const Channel& channel, const std::vector<Programme>& programmes,
                        const QDateTime& origin, const QDateTime& now);

// Where "scroll to now" goes: the first channel (in order) with a shown programme on air, and the
// first such programme in that channel's list (start < now < end, strict).
struct Target {
    int row = 0;
    int programmeIndex = 0;
    QUuid id;
};
std::optional<Target> programmeOnAir(const std::vector<Channel>& channels, const ProgrammesByChannel& loaded,
                                     const QDateTime& now);

// The channels of the loaded day whose list is empty (the filler's E).
int emptyEntries(const ProgrammesByChannel& loaded);

} // namespace GuideRows
