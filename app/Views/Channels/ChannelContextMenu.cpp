/*
 * Builds a channel's context menu as a vector of items, each an action, a translated title and a
 * symbol name, and converts actions to and from the case names QML passes back. items reads the
 * channel's favourite and lock flags to pick each toggle's wording and symbol. name and fromName
 * are inverses over the four actions listed in allActions.
 */
#include "app/Views/Channels/ChannelContextMenu.hpp"

#include <QCoreApplication>
#include <array>

namespace ChannelContextMenu {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ChannelContextMenu", text);
}

// fromName only scans this array, so an action left out of it could never be read back from QML,
// even if name gives it a text.
constexpr std::array allActions{ChannelListAction::play, ChannelListAction::favourite,
                                ChannelListAction::deleteRecent, ChannelListAction::lockUnlock};

} // namespace

// The order is fixed: play, favourite, then deleteRecent only for the recents view, then lock. A
// recents menu therefore has four items and any other view three.
std::vector<Item> items(const Channel& channel, ChannelsViewType viewType) {
    std::vector<Item> items{{ChannelListAction::play, tr("Play"), QStringLiteral("play.fill")}};
    if (channel.isFavourite) {
        items.push_back(
            {ChannelListAction::favourite, tr("Remove from favourites"), QStringLiteral("star.slash")});
    } else {
        items.push_back({ChannelListAction::favourite, tr("Add to favourites"), QStringLiteral("star.fill")});
    }
    if (viewType == ChannelsViewType::recents) {
        items.push_back(
            {ChannelListAction::deleteRecent, tr("Remove from recents"), QStringLiteral("trash.fill")});
    }
    if (channel.isLocked) {
        items.push_back({ChannelListAction::lockUnlock, tr("Unlock"), QStringLiteral("lock.open")});
    } else {
        items.push_back({ChannelListAction::lockUnlock, tr("Lock"), QStringLiteral("lock")});
    }
    return items;
}

QString name(ChannelListAction action) {
    switch (action) {
    case ChannelListAction::play:
        return QStringLiteral("play");
    case ChannelListAction::favourite:
        return QStringLiteral("favourite");
    case ChannelListAction::deleteRecent:
        return QStringLiteral("deleteRecent");
    case ChannelListAction::lockUnlock:
        return QStringLiteral("lockUnlock");
    }
    // Reached only for a value outside the enum's cases. fromName walks allActions only, so this
    // empty text never leads back to an action.
    return {};
}

std::optional<ChannelListAction> fromName(const QString& text) {
    for (const auto action : allActions) {
        if (name(action) == text) {
            return action;
        }
    }
    return std::nullopt;
}

} // namespace ChannelContextMenu
