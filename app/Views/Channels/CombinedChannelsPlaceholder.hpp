#pragma once

#include "app/Stores/ChannelsStoreGrouping.hpp"

#include <QString>

// What stands over a section's channel list, the first rule that applies winning.
enum class CombinedChannelsPlaceholder { locked, loading, searchWithoutResults, noChannels, none };

namespace CombinedChannelsPlaceholders {

CombinedChannelsPlaceholder of(bool isLocked, bool isLoading, const GroupedChannels& grouped,
                               const QString& searchText);

// The case name ("searchWithoutResults"), the form QML reads.
QString name(CombinedChannelsPlaceholder placeholder);

// The standard placeholder's texts and symbol; empty for the others.
QString title(CombinedChannelsPlaceholder placeholder);
QString description(CombinedChannelsPlaceholder placeholder);
QString symbol(CombinedChannelsPlaceholder placeholder);

} // namespace CombinedChannelsPlaceholders
