/*
 * Chooses what covers a section's channel list from the lock, the busy state, the current grouped
 * result and the search text, and gives each choice its QML name, translated title and
 * description, and symbol name. The rules in `of` are checked in priority order, so a locked
 * section shows "locked" even while loading. Only locked and noChannels carry texts and a symbol;
 * the other cases return empty strings.
 */
#include "app/Views/Channels/CombinedChannelsPlaceholder.hpp"

#include <QCoreApplication>
#include <algorithm>

namespace CombinedChannelsPlaceholders {

namespace {

QString tr(const char* text) {
    // Translations are looked up in the "CombinedChannelsView" context.
    return QCoreApplication::translate("CombinedChannelsView", text);
}

} // namespace

CombinedChannelsPlaceholder of(bool isLocked, bool isLoading, const GroupedChannels& grouped,
                               const QString& searchText) {
    if (isLocked) {
        return CombinedChannelsPlaceholder::locked;
    }
    if (isLoading) {
        return CombinedChannelsPlaceholder::loading;
    }
    // A search answers keys only for types with matches; a load keys every type it was asked for.
    if (grouped.empty() && !searchText.isEmpty()) {
        return CombinedChannelsPlaceholder::searchWithoutResults;
    }
    // Also true for a non-empty map whose lists are all empty, e.g. {live: [], vod: []} gives
    // noChannels whether or not a search text is set.
    if (std::all_of(grouped.begin(), grouped.end(), [](const auto& entry) { return entry.second.empty(); })) {
        return CombinedChannelsPlaceholder::noChannels;
    }
    return CombinedChannelsPlaceholder::none;
}

QString name(CombinedChannelsPlaceholder placeholder) {
    switch (placeholder) {
    case CombinedChannelsPlaceholder::locked:
        return QStringLiteral("locked");
    case CombinedChannelsPlaceholder::loading:
        return QStringLiteral("loading");
    case CombinedChannelsPlaceholder::searchWithoutResults:
        return QStringLiteral("searchWithoutResults");
    case CombinedChannelsPlaceholder::noChannels:
        return QStringLiteral("noChannels");
    case CombinedChannelsPlaceholder::none:
        return QStringLiteral("none");
    }
    // Only for a value outside the enum.
    return {};
}

QString title(CombinedChannelsPlaceholder placeholder) {
    switch (placeholder) {
    case CombinedChannelsPlaceholder::locked:
        return tr("Section locked");
    case CombinedChannelsPlaceholder::noChannels:
        return tr("No channels");
    // loading, searchWithoutResults and none have no title.
    default:
        return {};
    }
}

QString description(CombinedChannelsPlaceholder placeholder) {
    switch (placeholder) {
    case CombinedChannelsPlaceholder::locked:
        return tr("You are not able to see this section, is locked.");
    case CombinedChannelsPlaceholder::noChannels:
        return tr("There are no available channel in this section.");
    default:
        return {};
    }
}

QString symbol(CombinedChannelsPlaceholder placeholder) {
    switch (placeholder) {
    case CombinedChannelsPlaceholder::locked:
        return QStringLiteral("lock");
    case CombinedChannelsPlaceholder::noChannels:
        return QStringLiteral("list.bullet");
    default:
        return {};
    }
}

} // namespace CombinedChannelsPlaceholders
