/*
 * Keeps the channel list's rows and applies each new set as a per-section diff, announcing only
 * the insertions, removals and changed ranges. setRows cuts the wanted rows into one run per type
 * in ChannelTypeDisplay::allCases order. applySection trims the common head and tail and changes
 * the middle in place. Live rows go to applyLiveSection, which matches rows by channel and keeps
 * the longest run already in order. All changes to m_rows go through updateInPlace, insert and
 * remove, which emit the model signals. After a set, the programme memory is handed only the
 * remembered channels still heading a live row.
 */
#include "app/Views/Channels/ChannelListModel.hpp"

#include "app/Views/Channels/ChannelListCursor.hpp"
#include "app/Views/Channels/ChannelTypeDisplay.hpp"

#include <QHash>
#include <QSet>
#include <QVariantList>
#include <algorithm>
#include <iterator>

ChannelListModel::ChannelListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void ChannelListModel::setRows(std::vector<ChannelListRow> rows) {
    // The model index where the current section starts; it grows by each section's new size, which
    // is right because that section now holds exactly wanted.size() rows.
    std::size_t position = 0;
    auto next = rows.begin();
    for (const auto type : ChannelTypeDisplay::allCases) {
        // The run of this type begins at next. An empty run still goes through applySection, so
        // held rows of a type that is no longer wanted get removed.
        const auto end =
            std::find_if(next, rows.end(), [type](const ChannelListRow& row) { return row.type != type; });
        std::vector<ChannelListRow> wanted(std::make_move_iterator(next), std::make_move_iterator(end));
        next = end;
        position += applySection(position, type, std::move(wanted));
    }
    // The live rows come first; only the few channels remembered are looked up.
    QSet<QUuid> listed;
    for (const auto& row : m_rows) {
        // Live rows lead m_rows, so the loop stops at the first poster row, or at once when
        // nothing is remembered.
        if (row.type != TVKDB::ChannelType::live || m_programmeMemory.isEmpty()) {
            break;
        }
        // Only the row's first channel is checked, the one a live row holds.
        if (!row.channels.empty() && m_programmeMemory.holds(row.channels.front().id)) {
            listed.insert(row.channels.front().id);
        }
    }
    m_programmeMemory.retain(listed);
}

std::size_t ChannelListModel::heldRows(std::size_t position, TVKDB::ChannelType type) const {
    // position never passes m_rows.size(), because it is the sum of the sections applied before
    // it.
    const auto first = m_rows.begin() + long(position);
    return std::size_t(
        std::find_if(first, m_rows.end(), [type](const ChannelListRow& row) { return row.type != type; }) -
        first);
}

std::size_t ChannelListModel::applySection(std::size_t position, TVKDB::ChannelType type,
                                           std::vector<ChannelListRow> wanted) {
    if (type == TVKDB::ChannelType::live) {
        return applyLiveSection(position, std::move(wanted));
    }
    const auto held = heldRows(position, type);
    // head plus tail is bounded by common, so the two never overlap and the middle sizes cannot
    // underflow.
    const auto common = std::min(held, wanted.size());

    std::size_t head = 0;
    // Example: held A B C D, wanted A X D. head is 1 and tail is 1 (D), so heldMiddle is 2 and
    // wantedMiddle is 1. B becomes X in place, and C is removed.
    while (head < common && m_rows[position + head] == wanted[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < common - head && m_rows[position + held - 1 - tail] == wanted[wanted.size() - 1 - tail]) {
        ++tail;
    }
    const auto heldMiddle = held - head - tail;
    const auto wantedMiddle = wanted.size() - head - tail;
    const auto replaced = std::min(heldMiddle, wantedMiddle);
    const auto middle = position + head;

    // A row of posters is a place in the grid, not a channel: its cells are made anew from the
    // channels it is given, so rows present on both sides change in place.
    updateInPlace(middle, wanted.begin() + long(head), replaced);

    const auto from = middle + replaced;
    if (wantedMiddle > heldMiddle) {
        const auto source = wanted.begin() + long(head + replaced);
        insert(from, source, source + long(wantedMiddle - heldMiddle));
    } else if (heldMiddle > wantedMiddle) {
        remove(from, heldMiddle - wantedMiddle);
    }
    // The section now holds exactly the wanted rows; setRows advances position by this count.
    return wanted.size();
}

namespace {

QUuid channelOf(const ChannelListRow& row) {
    return row.channels.empty() ? QUuid() : row.channels.front().id;
}

// For each held row, the wanted row of the same channel, or -1: the k-th held row of a channel pairs
// with its k-th wanted row. Only the smaller side is indexed, so that a few rows against a long
// list cost a pass over the long list and no more.
template <typename HeldId, typename WantedId>
std::vector<std::ptrdiff_t> pairedByChannel(std::size_t held, HeldId heldId, std::size_t wanted,
                                            WantedId wantedId) {
    // One entry per held row: the index of its wanted partner, or -1 when it has none.
    std::vector<std::ptrdiff_t> target(held, -1);
    if (held == 0 || wanted == 0) {
        return target;
    }
    const bool indexHeld = held <= wanted;
    const auto indexed = indexHeld ? held : wanted;
    // The first unpaired row of each channel on the indexed side, and each row's next of the same.
    QHash<QUuid, std::ptrdiff_t> first;
    first.reserve(qsizetype(indexed));
    std::vector<std::ptrdiff_t> next(indexed, -1);
    // The walk runs backwards, so first ends at each channel's lowest index and the next chain
    // rises. Example: ids A B A give first[A]=0, next[0]=2, next[2]=-1, so the k-th rows pair in
    // order.
    for (auto index = indexed; index-- > 0;) {
        const auto id = indexHeld ? heldId(index) : wantedId(index);
        const auto found = first.find(id);
        if (found != first.end()) {
            next[index] = *found;
            *found = std::ptrdiff_t(index);
        } else {
            first.insert(id, std::ptrdiff_t(index));
        }
    }
    const auto scanned = indexHeld ? wanted : held;
    for (std::size_t index = 0; index < scanned; ++index) {
        const auto found = first.find(indexHeld ? wantedId(index) : heldId(index));
        // A negative entry means the chain is used up: the scanned side has more rows of this
        // channel than the indexed side.
        if (found == first.end() || *found < 0) {
            continue;
        }
        const auto partner = *found;
        *found = next[std::size_t(partner)];
        if (indexHeld) {
            target[std::size_t(partner)] = std::ptrdiff_t(index);
        } else {
            target[index] = partner;
        }
    }
    return target;
}

// The positions of the longest run of increasing values (-1 values are skipped), as flags.
std::vector<bool> longestIncreasing(const std::vector<std::ptrdiff_t>& values) {
    // Patience method in n log n time: tails[k] is the index ending the lowest run of length k+1,
    // and previous links each kept index back to its predecessor in the run.
    std::vector<std::size_t> tails; // index of the smallest last value of a run of each length
    std::vector<std::ptrdiff_t> previous(values.size(), -1);
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (values[index] < 0) {
            continue;
        }
        // lower_bound keeps runs strictly increasing. Partner indices are distinct, so no two
        // values are equal anyway.
        const auto place =
            std::lower_bound(tails.begin(), tails.end(), values[index],
                             [&](std::size_t held, std::ptrdiff_t value) { return values[held] < value; });
        if (place != tails.begin()) {
            previous[index] = std::ptrdiff_t(*(place - 1));
        }
        if (place == tails.end()) {
            tails.push_back(index);
        } else {
            *place = index;
        }
    }
    std::vector<bool> kept(values.size(), false);
    // Walks back from the last tail. Example: values 2, -1, 0, 1 end with tails at indices 2 and
    // 3, so indices 2 and 3 are kept and the 2 at index 0 is not.
    for (auto index = tails.empty() ? std::ptrdiff_t(-1) : std::ptrdiff_t(tails.back()); index >= 0;
         index = previous[std::size_t(index)]) {
        kept[std::size_t(index)] = true;
    }
    return kept;
}

// The runs of set flags, as [first, end) pairs.
std::vector<std::pair<std::size_t, std::size_t>> runsOf(const std::vector<bool>& flags) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    // Example: flags 0 1 1 0 1 give the runs [1,3) and [4,5).
    for (std::size_t index = 0; index < flags.size();) {
        if (!flags[index]) {
            ++index;
            continue;
        }
        const auto first = index;
        while (index < flags.size() && flags[index]) {
            ++index;
        }
        runs.emplace_back(first, index);
    }
    return runs;
}

} // namespace

std::size_t ChannelListModel::applyLiveSection(std::size_t position, std::vector<ChannelListRow> wanted) {
    const auto held = heldRows(position, TVKDB::ChannelType::live);
    const auto common = std::min(held, wanted.size());
    // Rows are compared by their channel id only. A row with the same channel but other content
    // matches here and is updated in place, never reinserted.
    const auto same = [](const ChannelListRow& a, const ChannelListRow& b) {
        return channelOf(a) == channelOf(b);
    };

    // A live row is its channel: it stays, and changes in place, only for the same channel.
    std::size_t head = 0;
    while (head < common && same(m_rows[position + head], wanted[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < common - head &&
           same(m_rows[position + held - 1 - tail], wanted[wanted.size() - 1 - tail])) {
        ++tail;
    }
    // Head rows have the same channels but may carry new content.
    updateInPlace(position, wanted.begin(), head);
    const auto heldMiddle = held - head - tail;
    const auto wantedMiddle = wanted.size() - head - tail;
    const auto middle = position + head;
    const auto wantedFirst = wanted.begin() + long(head);

    // The channels on both sides that keep their order stay; the others go, and come back where
    // they are wanted.
    const auto target = pairedByChannel(
        heldMiddle, [&](std::size_t index) { return channelOf(m_rows[middle + index]); }, wantedMiddle,
        [&](std::size_t index) { return channelOf(wantedFirst[long(index)]); });
    const auto kept = longestIncreasing(target);
    std::vector<bool> gone(heldMiddle), added(wantedMiddle, true);
    for (std::size_t index = 0; index < heldMiddle; ++index) {
        // A held row outside the kept run is removed even if it has a partner; that partner is
        // then inserted fresh, so a moved channel becomes a removal plus an insertion.
        gone[index] = !kept[index];
        if (kept[index]) {
            // Each kept row clears its partner's flag, leaving set only the wanted rows that must
            // be inserted.
            added[std::size_t(target[index])] = false;
        }
    }
    auto removals = runsOf(gone);
    auto insertions = runsOf(added);
    // Each run costs a pass over the rows: past a few, the middle is replaced whole.
    constexpr std::size_t mostRuns = 32;
    // Past the limit the whole middle becomes one removal and one insertion, so at most two passes
    // over the rows are made.
    if (removals.size() + insertions.size() > mostRuns) {
        std::fill(gone.begin(), gone.end(), true);
        std::fill(added.begin(), added.end(), true);
        removals = runsOf(gone);
        insertions = runsOf(added);
    }

    // Removing from the back keeps the positions of the earlier runs valid.
    for (auto run = removals.rbegin(); run != removals.rend(); ++run) {
        remove(middle + run->first, run->second - run->first);
    }
    // What stays is in the wanted order now: insert around it, and update it in place.
    std::size_t done = 0;
    for (const auto& [first, end] : insertions) {
        updateInPlace(middle + done, wantedFirst + long(done), first - done);
        insert(middle + first, wantedFirst + long(first), wantedFirst + long(end));
        done = end;
    }
    updateInPlace(middle + done, wantedFirst + long(done), wantedMiddle - done);
    // After the middle is rebuilt, the tail rows sit at middle+wantedMiddle and pair with the
    // wanted tail.
    updateInPlace(middle + wantedMiddle, wantedFirst + long(wantedMiddle), tail);
    return wanted.size();
}

void ChannelListModel::updateInPlace(std::size_t position, Wanted wanted, std::size_t count) {
    // Marks the first changed row of the current run, so each run of consecutive changed rows gets
    // one dataChanged signal.
    std::optional<std::size_t> runStart;
    const auto flush = [&](std::size_t end) {
        if (runStart) {
            emit dataChanged(index(int(*runStart)), index(int(end - 1)));
            runStart.reset();
        }
    };
    for (std::size_t offset = 0; offset < count; ++offset) {
        auto& row = m_rows[position + offset];
        // An unchanged row ends the run and is never announced, and its wanted value is left
        // unmoved.
        if (row == wanted[long(offset)]) {
            flush(position + offset);
            continue;
        }
        row = std::move(wanted[long(offset)]);
        if (!runStart) {
            runStart = position + offset;
        }
    }
    flush(position + count);
}

void ChannelListModel::insert(std::size_t position, Wanted first, Wanted end) {
    if (first == end) {
        return;
    }
    // Qt's range is inclusive, hence the last index is size minus one.
    beginInsertRows({}, int(position), int(position + std::size_t(end - first) - 1));
    m_rows.insert(m_rows.begin() + long(position), std::make_move_iterator(first),
                  std::make_move_iterator(end));
    endInsertRows();
}

void ChannelListModel::remove(std::size_t position, std::size_t count) {
    if (count == 0) {
        return;
    }
    beginRemoveRows({}, int(position), int(position + count - 1));
    m_rows.erase(m_rows.begin() + long(position), m_rows.begin() + long(position + count));
    endRemoveRows();
}

int ChannelListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChannelListModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid indexes, indexes of another model and child indexes.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const auto& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case SectionTitleRole:
        return ChannelTypeDisplay::title(row.type);
    case ChannelTypeRole:
        return int(row.type);
    case KindRole:
        return QString::fromLatin1(TVKDB::caseName(row.type).data(),
                                   qsizetype(TVKDB::caseName(row.type).size()));
    case ChannelRole:
        // An empty row gives an invalid QVariant, and below an empty id text.
        return row.channels.empty() ? QVariant() : QVariant::fromValue(row.channels.front());
    case ChannelsRole: {
        QVariantList channels;
        channels.reserve(qsizetype(row.channels.size()));
        for (const auto& channel : row.channels) {
            channels.append(QVariant::fromValue(channel));
        }
        return channels;
    }
    case ChannelIdRole:
        return row.channels.empty() ? QString() : row.channels.front().id.toString(QUuid::WithoutBraces);
    default:
        return {};
    }
}

QHash<int, QByteArray> ChannelListModel::roleNames() const {
    return {
        {SectionTitleRole, "sectionTitle"}, {ChannelTypeRole, "channelType"}, {KindRole, "kind"},
        {ChannelRole, "channel"},           {ChannelsRole, "channels"},       {ChannelIdRole, "channelId"}};
}

QVariantMap ChannelListModel::moveCell(int row, int column, int step, int pageRows) const {
    // The integer is cast without a check. When the row is valid, a value that matches no step
    // reaches moved's default branch and the clamped cell comes back.
    const auto cell = ChannelListCursor::moved(m_rows, {row, column}, ListKey::Action(step), pageRows);
    return {{QStringLiteral("row"), cell.row}, {QStringLiteral("column"), cell.column}};
}
