#pragma once

#include <QString>
#include <optional>

// Which list a channel list screen shows; it decides the favourites filter, the guide's fallback
// title and whether the context menu offers "Remove from recents".
enum class ChannelsViewType { combined, favourites, recents, search };

namespace ChannelsViewTypes {

// The case name ("combined"), the form QML passes.
QString name(ChannelsViewType type);
std::optional<ChannelsViewType> fromName(const QString& name);

} // namespace ChannelsViewTypes
