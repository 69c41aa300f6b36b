#include "app/Views/Guide/DailyChannelProgrammeGuideViewModel.hpp"

#include "app/Views/Guide/GuideAxis.hpp"
#include "app/Views/Guide/GuideRows.hpp"

#include <QVariantMap>
#include <utility>

int GuideRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_channels ? 0 : int(m_channels->size());
}

QHash<int, QByteArray> GuideRowsModel::roleNames() const {
    return {{ChannelRole, "channel"}, {ProgrammesRole, "programmes"}, {HasProgrammesRole, "hasProgrammes"}};
}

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
    for (const auto& value : channels.toList()) {
        if (value.canConvert<Channel>()) {
            list.push_back(value.value<Channel>());
        }
    }
    setChannels(std::move(list));
}

void DailyChannelProgrammeGuideViewModel::setChannels(std::vector<Channel> channels) {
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
    const QDateTime now = m_clock();
    m_origin = GuideAxis::origin(now);
    m_nowX = GuideAxis::x(m_origin, now);
    m_emptyRows = GuideRows::emptyEntries(m_loaded);
    m_rows.reset(&m_channels, &m_loaded, m_origin, now);
    emit layoutChanged();
}

QVariantList DailyChannelProgrammeGuideViewModel::rulerMarks() const {
    QVariantList marks;
    for (const auto& mark : GuideAxis::rulerMarks(m_origin)) {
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
    const auto guard = beginLoad();
    if (!m_store) {
        co_return;
    }
    setIsLoading(m_loaded.empty());
    try {
        auto read = m_store->getProgrammes(m_channels);
        auto loaded = co_await std::move(read);
        if (!guard) {
            co_return;
        }
        m_loaded = std::move(loaded);
        setLoadFailed(false);
        rebuild();
        setIsLoading(false);
    } catch (...) {
        if (guard.isAlive()) {
            reportFailure(std::current_exception(), "loading daily programmes: ", "loadProgrammes()",
                          "Views/Guide/DailyChannelProgrammeGuideView", __LINE__);
            setLoadFailed(true);
            setIsLoading(false);
        }
    }
}

void DailyChannelProgrammeGuideViewModel::scrollToNow() {
    const auto target = GuideRows::programmeOnAir(m_channels, m_loaded, m_clock());
    if (!target) {
        return;
    }
    const auto& programme = m_loaded.at(m_channels[size_t(target->row)])[size_t(target->programmeIndex)];
    emit scrollRequested(target->row, GuideAxis::x(m_origin, programme.startDate),
                         GuideAxis::width(programme.startDate, programme.endDate), target->id);
}

double DailyChannelProgrammeGuideViewModel::fillerHeight(double availableHeight) const {
    return GuideAxis::fillerHeight(availableHeight, m_emptyRows);
}
