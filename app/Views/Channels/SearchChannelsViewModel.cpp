#include "app/Views/Channels/SearchChannelsViewModel.hpp"

QString SearchChannelsViewModel::title() const {
    // Shown as it stands.
    return QStringLiteral("Search");
}

QCoro::Task<GroupedChannels> SearchChannelsViewModel::read(ChannelsStore& store, QString text,
                                                           std::optional<TVKDB::ChannelType> type,
                                                           platform::sql::Cancellation cancellation) {
    // Only a text without any character is empty: spaces are searched as typed.
    if (text.isEmpty()) {
        return store.getRecents(type, QString(), std::move(cancellation));
    }
    return store.search(std::move(text), type, std::nullopt, std::move(cancellation));
}
