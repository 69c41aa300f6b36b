/*
 * Exposes a vector of Section values to QML as a flat list, one row per section in the order
 * given. data() maps each role to a field of the row or to a string derived from it, and
 * roleNames() gives QML the property names of those roles. reset() swaps the whole vector inside a
 * model reset, while patchLock() changes only the lock flag of the row with a matching id and
 * signals just the roles that depend on that flag.
 */
#include "app/Views/Sections/SectionListModel.hpp"

#include "app/Views/Sections/ChannelCountText.hpp"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

SectionListModel::SectionListModel(QObject* parent)
    : QAbstractListModel(parent) {}

int SectionListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has children, so any valid parent answers 0 rows.
    return parent.isValid() ? 0 : static_cast<int>(m_sections.size());
}

QVariant SectionListModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes from another model, rows out of range and indexes with a valid parent, so
    // the vector lookup below stays in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const auto& section = m_sections[static_cast<std::size_t>(index.row())];
    switch (role) {
    case SectionIdRole:
        // The id as text without braces, for QML.
        return section.id.toString(QUuid::WithoutBraces);
    // DisplayRole shares NameRole, so plain views show the section's name.
    case Qt::DisplayRole:
    case NameRole:
        return section.name;
    case ChannelCountTextRole:
        return channelCountText(section.numberOfChannels);
    case IsLockedRole:
        return section.isLocked;
    case LockActionTextRole:
        // The label names the opposite of the current state: a locked row offers Unlock, an
        // unlocked row offers Lock.
        return section.isLocked ? QCoreApplication::translate("SectionsView", "Unlock")
                                : QCoreApplication::translate("SectionsView", "Lock");
    case LockActionSymbolRole:
        // The same inversion for the symbol: a locked row shows the open lock.
        return section.isLocked ? QStringLiteral("lock.open") : QStringLiteral("lock");
    case SectionRole:
        // The whole row value, so QML can hand the section on.
        return QVariant::fromValue(section);
    default:
        return {};
    }
}

QHash<int, QByteArray> SectionListModel::roleNames() const {
    return {{SectionIdRole, "sectionId"},
            {NameRole, "name"},
            {ChannelCountTextRole, "channelCountText"},
            {IsLockedRole, "isLocked"},
            {LockActionTextRole, "lockActionText"},
            {LockActionSymbolRole, "lockActionSymbol"},
            {SectionRole, "section"}};
}

void SectionListModel::reset(std::vector<Section> sections) {
    // Views drop all their indexes between begin and end, so the swap must happen inside this
    // pair.
    beginResetModel();
    m_sections = std::move(sections);
    endResetModel();
}

bool SectionListModel::patchLock(const Section& section) {
    // Rows are matched by id only, so the other fields of the passed section are ignored; with
    // duplicate ids the first row wins.
    const auto entry = std::find_if(m_sections.begin(), m_sections.end(),
                                    [&](const Section& row) { return row.id == section.id; });
    if (entry == m_sections.end()) {
        return false;
    }
    // An unchanged state emits nothing, yet the call still counts as found and answers true.
    if (entry->isLocked != section.isLocked) {
        entry->isLocked = section.isLocked;
        const auto changed = index(static_cast<int>(entry - m_sections.begin()));
        // Lists every role that reads isLocked, including the whole-row SectionRole; a new role
        // derived from the lock flag must be added here too.
        emit dataChanged(changed, changed,
                         {IsLockedRole, LockActionTextRole, LockActionSymbolRole, SectionRole});
    }
    return true;
}
