#include "app/Views/Channels/ChannelListModel.hpp"

#include "app/Views/Channels/ChannelTypeDisplay.hpp"

#include <QVariantList>
#include <algorithm>
#include <iterator>

ChannelListModel::ChannelListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void ChannelListModel::setRows(std::vector<ChannelListRow> rows) {
    std::size_t position = 0;
    auto next = rows.begin();
    for (const auto type : ChannelTypeDisplay::allCases) {
        const auto end =
            std::find_if(next, rows.end(), [type](const ChannelListRow& row) { return row.type != type; });
        std::vector<ChannelListRow> wanted(std::make_move_iterator(next), std::make_move_iterator(end));
        next = end;
        position += applySection(position, type, std::move(wanted));
    }
}

std::size_t ChannelListModel::applySection(std::size_t position, TVKDB::ChannelType type,
                                           std::vector<ChannelListRow> wanted) {
    const auto first = m_rows.begin() + long(position);
    const auto held = std::size_t(
        std::find_if(first, m_rows.end(), [type](const ChannelListRow& row) { return row.type != type; }) -
        first);
    const auto common = std::min(held, wanted.size());

    std::size_t head = 0;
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

    // Rows present on both sides change in place, in runs of rows that differ.
    std::optional<std::size_t> runStart;
    const auto flush = [&](std::size_t end) {
        if (runStart) {
            emit dataChanged(index(int(*runStart)), index(int(end - 1)));
            runStart.reset();
        }
    };
    for (std::size_t offset = 0; offset < replaced; ++offset) {
        auto& row = m_rows[middle + offset];
        if (row == wanted[head + offset]) {
            flush(middle + offset);
            continue;
        }
        row = std::move(wanted[head + offset]);
        if (!runStart) {
            runStart = middle + offset;
        }
    }
    flush(middle + replaced);

    const auto from = middle + replaced;
    if (wantedMiddle > heldMiddle) {
        const auto count = wantedMiddle - heldMiddle;
        beginInsertRows({}, int(from), int(from + count - 1));
        const auto source = wanted.begin() + long(head + replaced);
        m_rows.insert(m_rows.begin() + long(from), std::make_move_iterator(source),
                      std::make_move_iterator(source + long(count)));
        endInsertRows();
    } else if (heldMiddle > wantedMiddle) {
        const auto count = heldMiddle - wantedMiddle;
        beginRemoveRows({}, int(from), int(from + count - 1));
        m_rows.erase(m_rows.begin() + long(from), m_rows.begin() + long(from + count));
        endRemoveRows();
    }
    return wanted.size();
}

int ChannelListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChannelListModel::data(const QModelIndex& index, int role) const {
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
