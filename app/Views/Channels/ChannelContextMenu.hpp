#pragma once

#include "app/Models/Channel.hpp"
#include "app/Views/Channels/ChannelsViewType.hpp"

#include <QString>
#include <optional>
#include <vector>

// The per-channel operations of the channel list.
enum class ChannelListAction { play, favourite, deleteRecent, lockUnlock };

// The context menu of a live row, a film poster and a series poster: its buttons, titled for the
// channel as it is when the menu is built. Pure functions.
namespace ChannelContextMenu {

struct Item {
    ChannelListAction action;
    QString title;
    QString symbol;

    friend bool operator==(const Item&, const Item&) = default;
};

// "Play", the favourite item, "Remove from recents" in the recents list only, the lock item.
std::vector<Item> items(const Channel& channel, ChannelsViewType viewType);

// The case name ("deleteRecent"), the form QML passes back.
QString name(ChannelListAction action);
std::optional<ChannelListAction> fromName(const QString& name);

} // namespace ChannelContextMenu
