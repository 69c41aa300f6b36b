/*
 * Lays out one day's programme guide. GuideRowsModel exposes each channel row and its programme
 * cells to QML, reading the view model's channels and loaded programmes through pointers. The view
 * model keeps a cursor over the shown cells. rebuild recomputes the time origin, the now position,
 * each row's cell geometry and the cell-to-programme map, resets the rows model, and puts the
 * cursor on the programme on air or else on the first cell. load fetches programmes for the
 * channels and rebuilds; setChannels and setClock rebuild too, so the cursor tables always match
 * the data they index.
 */
#include "app/Views/Guide/DailyChannelProgrammeGuideViewModel.hpp"

#include "app/Views/Guide/GuideAxis.hpp"
#include "app/Views/Guide/GuideRows.hpp"

#include <QVariantMap>
#include <algorithm>
#include <utility>

int GuideRowsModel::rowCount(const QModelIndex& parent) const {
    // A flat list: child indexes have no rows, and no channel list yet means zero rows.
    return parent.isValid() || !m_channels ? 0 : int(m_channels->size());
}

QHash<int, QByteArray> GuideRowsModel::roleNames() const {
    return {{ChannelRole, "channel"}, {ProgrammesRole, "programmes"}, {HasProgrammesRole, "hasProgrammes"}};
}

// The model keeps pointers to the view model's members, not copies; the reset around the swap
// makes attached views query every row again.
void GuideRowsModel::reset(const std::vector<Channel>* channels, const ProgrammesByChannel* loaded,
                           QDateTime origin, QDateTime now) {
    beginResetModel();
    m_channels = channels;
    m_loaded = loaded;
    m_origin = std::move(origin);
    m_now = std::move(now);
    endResetModel();
}

QVariantList GuideRowsModel::cells(int row) const {
    if (!m_channels || !m_loaded || row < 0 || row >= int(m_channels->size())) {
        return {};
    }
    // Programmes are found by the channel value itself; a channel with no loaded entry gives no
    // cells.
    const auto it = m_loaded->find((*m_channels)[size_t(row)]);
    if (it == m_loaded->end()) {
        return {};
    }
    return GuideRows::cellValues(it->first, it->second, m_origin, m_now);
}

QVariant GuideRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_channels || index.row() >= int(m_channels->size())) {
        return {};
    }
    const auto& channel = (*m_channels)[size_t(index.row())];
    switch (role) {
    case ChannelRole:
        return QVariant::fromValue(channel);
    case ProgrammesRole:
        return cells(index.row());
    // A channel that is loaded but has an empty list counts as having no programmes.
    case HasProgrammesRole: {
        if (!m_loaded) {
            return false;
        }
        const auto it = m_loaded->find(channel);
        return it != m_loaded->end() && !it->second.empty();
    }
    default:
        return {};
    }
}

DailyChannelProgrammeGuideViewModel::DailyChannelProgrammeGuideViewModel(QObject* parent)
    : ScreenModel(parent)
    , m_clock([] { return QDateTime::currentDateTime(); }) {
    // Building at once gives the rows model its pointers and the cursor a position before any
    // channels arrive.
    rebuild();
}

void DailyChannelProgrammeGuideViewModel::setStore(ProgrammesStore* store) {
    if (m_store != store) {
        m_store = store;
        emit storeChanged();
    }
}

QVariant DailyChannelProgrammeGuideViewModel::channelsValue() const {
    QVariantList list;
    for (const auto& channel : m_channels) {
        list.append(QVariant::fromValue(channel));
    }
    return list;
}

void DailyChannelProgrammeGuideViewModel::setChannels(const QVariant& channels) {
    std::vector<Channel> list;
    // Items that do not convert to Channel are dropped, so a mixed list keeps only its channels,
    // in order.
    for (const auto& value : channels.toList()) {
        if (value.canConvert<Channel>()) {
            list.push_back(value.value<Channel>());
        }
    }
    setChannels(std::move(list));
}

void DailyChannelProgrammeGuideViewModel::setChannels(std::vector<Channel> channels) {
    // This always emits and rebuilds, even for an equal list; the loaded programmes are kept and
    // looked up again for the new channels.
    m_channels = std::move(channels);
    emit channelsChanged();
    rebuild();
}

void DailyChannelProgrammeGuideViewModel::setSectionName(const QString& name) {
    if (m_sectionName != name) {
        m_sectionName = name;
        emit sectionNameChanged();
    }
}

QString DailyChannelProgrammeGuideViewModel::failureText() {
    return tr("The programmes could not be loaded.");
}

void DailyChannelProgrammeGuideViewModel::setClock(Clock clock) {
    m_clock = std::move(clock);
    rebuild();
}

void DailyChannelProgrammeGuideViewModel::setIsLoading(bool value) {
    if (m_isLoading != value) {
        m_isLoading = value;
        emit isLoadingChanged();
    }
}

void DailyChannelProgrammeGuideViewModel::setLoadFailed(bool value) {
    if (m_loadFailed != value) {
        m_loadFailed = value;
        emit loadFailedChanged();
    }
}

void DailyChannelProgrammeGuideViewModel::rebuild() {
    // The clock is read once, so the origin, the now line, the cells and the on-air choice all
    // agree on a single instant.
    const QDateTime now = m_clock();
    m_origin = GuideAxis::origin(now);
    m_nowX = GuideAxis::x(m_origin, now);
    m_emptyRows = GuideRows::emptyEntries(m_loaded);
    m_rows.reset(&m_channels, &m_loaded, m_origin, now);

    // Two parallel tables with one row per channel: m_cursorRows holds each shown cell's x and
    // width, and m_cellProgrammes holds that cell's index into the channel's loaded list. Rows
    // without loaded programmes stay empty.
    m_cursorRows.assign(m_channels.size(), {});
    m_cellProgrammes.assign(m_channels.size(), {});
    for (size_t row = 0; row < m_channels.size(); ++row) {
        const auto it = m_loaded.find(m_channels[row]);
        if (it == m_loaded.end()) {
            continue;
        }
        // Only the programmes picked by GuideRows::shown become cells, so cell numbers and
        // programme indexes can differ; if shown gives 2 and 5, cell 1 stands for programme 5.
        for (const int i : GuideRows::shown(it->second)) {
            const auto& programme = it->second[size_t(i)];
            m_cursorRows[row].push_back({GuideAxis::x(m_origin, programme.startDate),
                                         GuideAxis::width(programme.startDate, programme.endDate)});
            m_cellProgrammes[row].push_back(i);
        }
    }
    GuideCursor::Position start = GuideCursor::first(m_cursorRows);
    // The on-air programme's index is turned into a cell number by its position in that row's cell
    // map.
    if (const auto onAir = GuideRows::programmeOnAir(m_channels, m_loaded, now)) {
        const auto& indexes = m_cellProgrammes[size_t(onAir->row)];
        const auto cell = std::find(indexes.begin(), indexes.end(), onAir->programmeIndex);
        start = {onAir->row, int(cell - indexes.begin())};
    }
    // layoutChanged goes out before the cursor moves, so anything reading the cursor on
    // currentChanged sees the new tables.
    emit layoutChanged();
    setCurrent(start);
}

void DailyChannelProgrammeGuideViewModel::setCurrent(GuideCursor::Position position) {
    // A new build may keep the position but not the cell it names: always tell.
    m_current = position;
    emit currentChanged();
}

const Programme* DailyChannelProgrammeGuideViewModel::currentProgramme() const {
    if (!m_current.isValid()) {
        return nullptr;
    }
    const auto it = m_loaded.find(m_channels[size_t(m_current.row)]);
    // Maps the cursor's cell back to a programme index through m_cellProgrammes, then reads that
    // programme from the channel's loaded list.
    return &it->second[size_t(m_cellProgrammes[size_t(m_current.row)][size_t(m_current.cell)])];
}

int DailyChannelProgrammeGuideViewModel::currentIndex() const {
    return m_current.isValid() ? m_cellProgrammes[size_t(m_current.row)][size_t(m_current.cell)] : -1;
}

double DailyChannelProgrammeGuideViewModel::currentX() const {
    return m_current.isValid() ? m_cursorRows[size_t(m_current.row)][size_t(m_current.cell)].x : 0;
}

double DailyChannelProgrammeGuideViewModel::currentWidth() const {
    return m_current.isValid() ? m_cursorRows[size_t(m_current.row)][size_t(m_current.cell)].width : 0;
}

bool DailyChannelProgrammeGuideViewModel::moveCurrent(int step, int pageRows) {
    // The step is cast to a ListKey action. A move that leaves the cursor where it was returns
    // false and emits nothing.
    const auto to = GuideCursor::moved(m_cursorRows, m_current, ListKey::Action(step), pageRows);
    if (to == m_current) {
        return false;
    }
    setCurrent(to);
    return true;
}

QVariant DailyChannelProgrammeGuideViewModel::currentSelection() const {
    const auto* programme = currentProgramme();
    if (!programme) {
        return {};
    }
    // The selection carries the programme's id, its channel and the programme value.
    return QVariant::fromValue(
        SelectedProgrammeDecorator{programme->id, m_channels[size_t(m_current.row)], *programme});
}

void DailyChannelProgrammeGuideViewModel::makeCurrent(int row, const QVariant& selection) {
    // Restores the cursor from a selection by programme id within one row. An out-of-range row, a
    // value that is not a selection, an unloaded channel, or an id not among the shown cells
    // leaves the cursor unchanged.
    if (row < 0 || row >= int(m_cellProgrammes.size()) ||
        !selection.canConvert<SelectedProgrammeDecorator>()) {
        return;
    }
    const auto id = selection.value<SelectedProgrammeDecorator>().id;
    const auto it = m_loaded.find(m_channels[size_t(row)]);
    if (it == m_loaded.end()) {
        return;
    }
    const auto& indexes = m_cellProgrammes[size_t(row)];
    for (int cell = 0; cell < int(indexes.size()); ++cell) {
        if (it->second[size_t(indexes[size_t(cell)])].id == id) {
            setCurrent({row, cell});
            return;
        }
    }
}

QVariantList DailyChannelProgrammeGuideViewModel::rulerMarks() const {
    QVariantList marks;
    for (const auto& mark : GuideAxis::rulerMarks(m_origin)) {
        // Only label marks get their short time text; the other marks carry an empty string.
        marks.append(QVariantMap{{"x", mark.x},
                                 {"isLabel", mark.isLabel},
                                 {"text", mark.isLabel ? GuideAxis::shortTime(mark.time) : QString()}});
    }
    return marks;
}

void DailyChannelProgrammeGuideViewModel::loadProgrammes() {
    load();
}

QCoro::Task<> DailyChannelProgrammeGuideViewModel::load() {
    // There is no in-progress check here: each call begins a load, and the guard check after the
    // await decides whether its result still applies.
    const auto guard = beginLoad();
    if (!m_store) {
        co_return;
    }
    // The loading state shows only while nothing is loaded yet, so a reload keeps the current grid
    // without it.
    setIsLoading(m_loaded.empty());
    try {
        auto read = m_store->getProgrammes(m_channels);
        auto loaded = co_await std::move(read);
        if (!guard) {
            co_return;
        }
        // On success the failure flag clears and the grid is rebuilt before loading ends.
        m_loaded = std::move(loaded);
        setLoadFailed(false);
        rebuild();
        setIsLoading(false);
    } catch (...) {
        // A failure keeps the previously loaded programmes and changes only the flags.
        if (guard.isAlive()) {
            reportFailure(std::current_exception(), "loading daily programmes: ", "loadProgrammes()",
                          "Views/Guide/DailyChannelProgrammeGuideView", __LINE__);
            setLoadFailed(true);
            setIsLoading(false);
        }
    }
}

void DailyChannelProgrammeGuideViewModel::scrollToNow() {
    // The clock is read again, so the target is the programme on air now, which can differ from
    // where the last rebuild put the cursor; its x is still measured from that rebuild's origin.
    const auto target = GuideRows::programmeOnAir(m_channels, m_loaded, m_clock());
    if (!target) {
        return;
    }
    const auto& programme = m_loaded.at(m_channels[size_t(target->row)])[size_t(target->programmeIndex)];
    emit scrollRequested(target->row, GuideAxis::x(m_origin, programme.startDate),
                         GuideAxis::width(programme.startDate, programme.endDate), target->id);
}

double DailyChannelProgrammeGuideViewModel::fillerHeight(double availableHeight) const {
    // Uses the count of empty rows taken at the last rebuild, so it changes only after the next
    // rebuild.
    return GuideAxis::fillerHeight(availableHeight, m_emptyRows);
}
